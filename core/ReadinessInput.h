#pragma once

#include "core/NotificationStatus.h"

namespace velvane {

// The observations a readiness check is computed from.
struct ReadinessInput {
    int privateAppsVisible = 0;
    // There are private applications, and their windows cannot be seen or hidden now (a
    // compositor whose door is closed): any of them may be on screen.
    bool privateWindowsUnreachable = false;
    int desktopFileCount = 0;
    NotificationStatus notifications = NotificationStatus::unknown;
    bool cameraEvaluated = false;
    bool cameraOK = false;
    bool micEvaluated = false;
    bool micOK = false;
    bool privacyModeActive = false;
    bool desktopHidden = false;

    bool operator==(const ReadinessInput&) const = default;
};

}  // namespace velvane
