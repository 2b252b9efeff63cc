#pragma once

#include <string>

#include "Velvane/privacy/PrivateAppVisibility.h"

namespace velvane {

// One line of the private-applications list.
struct PrivateAppRow {
    std::string bundleID = {};
    std::string name = {};
    PrivateAppVisibility visibility = PrivateAppVisibility::notRunning;

    const std::string& id() const { return bundleID; }

    bool operator==(const PrivateAppRow&) const = default;
};

}  // namespace velvane
