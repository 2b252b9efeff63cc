#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velvane::XdgCurrentDesktop {

// The desktops an XDG_CURRENT_DESKTOP value names, in its order, lower-cased; empty names are
// left out.
std::vector<std::string> names(std::string_view value);

// ASCII letters lower-cased, as desktop names and window classes are compared.
std::string lowerCased(std::string text);

}  // namespace velvane::XdgCurrentDesktop
