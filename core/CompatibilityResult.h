#pragma once

#include <string>
#include <vector>

namespace velvane {

struct CompatibilityResult {
    bool osSupported = false;
    bool hasCamera = false;
    bool hasMicrophone = false;
    std::vector<std::string> videoAppNames = {};

    // Only the system level decides; the other facts are shown for information.
    bool isCompatible() const { return osSupported; }

    bool operator==(const CompatibilityResult&) const = default;
};

}  // namespace velvane
