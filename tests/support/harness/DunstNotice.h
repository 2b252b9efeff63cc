#pragma once

#include <string>

namespace velvane::testing {

// A notice as dunst showed it, from the environment dunst gives its rules' scripts.
struct DunstNotice {
    unsigned id = 0;
    std::string appName;
    std::string summary;
    std::string body;
    // The icon as the notice named it.
    std::string icon;
    std::string desktopEntry;

    bool operator==(const DunstNotice&) const = default;
};

}  // namespace velvane::testing
