#include "core/ReadinessChecklistEngine.h"

#include <algorithm>
#include <optional>

#include "core/EmbarrassmentScoreEngine.h"

namespace velvane {

namespace {

ReadinessStatus verdictStatus(bool evaluated, bool good) {
    if (!evaluated) {
        return ReadinessStatus::unknown;
    }
    return good ? ReadinessStatus::ok : ReadinessStatus::danger;
}

std::optional<bool> verdict(bool evaluated, bool good) {
    return evaluated ? std::optional<bool>(good) : std::nullopt;
}

ReadinessStatus notificationStatus(NotificationStatus notifications) {
    switch (notifications) {
        case NotificationStatus::protected_:
            return ReadinessStatus::ok;
        case NotificationStatus::mayAppear:
            return ReadinessStatus::warning;
        case NotificationStatus::unknown:
            return ReadinessStatus::unknown;
    }
    return ReadinessStatus::unknown;
}

}  // namespace

ReadinessState ReadinessChecklistEngine::build(const ReadinessInput& input) const {
    ReadinessState state;

    // Windows that cannot be reached count as a private application on screen: they may be.
    const int visiblePrivateApps = input.privateWindowsUnreachable
                                       ? std::max(input.privateAppsVisible, 1)
                                       : input.privateAppsVisible;
    const bool appsVisible = visiblePrivateApps >= 1;
    state.privateWindowsUnreachable = input.privateWindowsUnreachable;
    if (appsVisible) {
        state.issues.emplace_back(LocKey::privateApps, ReadinessStatus::danger);
    }
    state.privateApps = appsVisible ? ReadinessStatus::danger : ReadinessStatus::ok;

    const bool desktopClear = input.desktopHidden || input.desktopFileCount < 1;
    if (!desktopClear) {
        state.issues.emplace_back(LocKey::desktop, ReadinessStatus::warning);
    }
    state.desktop = desktopClear ? ReadinessStatus::ok : ReadinessStatus::warning;

    const bool notificationsMayAppear = input.notifications == NotificationStatus::mayAppear;
    if (notificationsMayAppear) {
        state.issues.emplace_back(LocKey::notifications, ReadinessStatus::warning);
    }
    state.notifications = notificationStatus(input.notifications);

    state.camera = verdictStatus(input.cameraEvaluated, input.cameraOK);
    state.microphone = verdictStatus(input.micEvaluated, input.micOK);

    const ScoreResult score = EmbarrassmentScoreEngine().evaluate(ScoreInput{
        .visiblePrivateApps = visiblePrivateApps,
        .finderVisible = false,
        .desktopFiles = !desktopClear,
        .notificationsMayAppear = notificationsMayAppear,
        .micWorking = verdict(input.micEvaluated, input.micOK),
        .cameraAvailable = verdict(input.cameraEvaluated, input.cameraOK),
        .privacyModeActive = input.privacyModeActive,
    });
    state.score = score.score;
    state.risk = score.risk;
    state.desktopFileCount = input.desktopFileCount;
    state.privacyModeActive = input.privacyModeActive;
    state.desktopHidden = input.desktopHidden;
    return state;
}

}  // namespace velvane
