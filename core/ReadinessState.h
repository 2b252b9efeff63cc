#pragma once

#include <vector>

#include "core/ReadinessIssue.h"
#include "core/ReadinessStatus.h"
#include "core/RiskLevel.h"

namespace velvane {

// The readiness verdict. A default-constructed state is the one shown before the first check:
// every status unknown, nothing counted, no issues.
struct ReadinessState {
    ReadinessStatus camera = ReadinessStatus::unknown;
    ReadinessStatus microphone = ReadinessStatus::unknown;
    ReadinessStatus desktop = ReadinessStatus::unknown;
    ReadinessStatus notifications = ReadinessStatus::unknown;
    ReadinessStatus privateApps = ReadinessStatus::unknown;
    int desktopFileCount = 0;
    int score = 0;
    RiskLevel risk = RiskLevel::low;
    std::vector<ReadinessIssue> issues = {};
    bool privacyModeActive = false;
    bool desktopHidden = false;
    // The private applications' windows cannot be reached: the private-apps row says so.
    bool privateWindowsUnreachable = false;

    bool operator==(const ReadinessState&) const = default;
};

}  // namespace velvane
