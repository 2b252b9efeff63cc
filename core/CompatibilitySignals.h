#pragma once

#include <string>
#include <vector>

namespace velvane {

// The facts the compatibility step is judged on.
struct CompatibilitySignals {
    int osMajorVersion = 0;
    bool hasCamera = false;
    bool hasMicrophone = false;
    std::vector<std::string> videoAppNames = {};

    bool operator==(const CompatibilitySignals&) const = default;
};

}  // namespace velvane
