#pragma once

#include <string>

namespace velvane {

// One of the user's private applications; its bundle identifier is its identity.
struct TargetApp {
    std::string bundleID = {};
    std::string displayName = {};

    const std::string& id() const { return bundleID; }

    bool operator==(const TargetApp&) const = default;
};

}  // namespace velvane
