#pragma once

#include <string>

namespace velvane {

// An application installed for the user, as its desktop entry describes it.
struct InstalledApplication {
    std::string bundleID = {};
    // The entry's name in the user's language; empty when the entry has none.
    std::string name = {};
    // A theme icon name or an absolute file path; empty when the entry names no icon.
    std::string icon = {};
    std::string location = {};

    bool operator==(const InstalledApplication&) const = default;
};

}  // namespace velvane
