#pragma once

#include <string>

namespace velvane {

// How the login session a record was made in stands to this run's. Sessions are named
// "BOOT/SESSION" (the session part empty where the process was started outside one, as a
// desktop's autostart through the user's service manager is); a name that is empty tells nothing.
enum class LoginSessionKinship {
    // The same boot, and no session ID that says otherwise.
    same,
    // Another boot, or two different session IDs.
    other,
    // One of the two is not known.
    unknown,
};

LoginSessionKinship kinshipOf(const std::string& recorded, const std::string& current);

}  // namespace velvane
