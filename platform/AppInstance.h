#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ActivationPolicy.h"

namespace velvane {

// One running instance of an application, as the workspace saw it when it was listed.
struct AppInstance {
    // The application's identifier (on Linux its application ID); none when it has none.
    std::optional<std::string> bundleID = std::nullopt;
    std::optional<std::string> localizedName = std::nullopt;
    // Every window of the instance is minimized.
    bool isHidden = false;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    std::int64_t processID = 0;
    // The workspace's handles of the instance's windows, in the system's order. Only the
    // workspace that listed the instance interprets them.
    std::vector<std::uint64_t> windows = {};
    // Those of `windows` that are minimized, in the same order.
    std::vector<std::uint64_t> minimizedWindows = {};

    bool operator==(const AppInstance&) const = default;
};

}  // namespace velvane
