#pragma once

#include <string>

namespace velvane::LoginSession {

// Names the login session this process runs in: the kernel's boot ID and logind's session ID
// ($XDG_SESSION_ID, which numbers sessions anew after every boot). Two processes of one session
// get the same name; empty when the boot cannot be told.
std::string current();

}  // namespace velvane::LoginSession
