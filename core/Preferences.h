#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AppLanguage.h"
#include "core/AutoDetectMode.h"
#include "core/MicrophoneTestMode.h"
#include "core/TargetApp.h"

namespace velvane {

// All of the user's settings. A default-constructed record holds the values of a fresh
// installation.
struct Preferences {
    // Video-call applications whose running hints at screen sharing.
    static const std::vector<std::string>& defaultTriggerBundleIDs();

    std::vector<TargetApp> targetApps = {};
    bool autoDetectEnabled = true;
    AutoDetectMode autoDetectMode = AutoDetectMode::activateAndNotify;
    std::vector<std::string> triggerBundleIDs = defaultTriggerBundleIDs();
    AppLanguage language = AppLanguage::system;
    bool showCameraPreview = true;
    std::optional<std::string> selectedCameraID = std::nullopt;
    bool showMicrophoneCheck = true;
    std::optional<std::string> selectedMicrophoneID = std::nullopt;
    MicrophoneTestMode microphoneTestMode = MicrophoneTestMode::threeSecondPlayback;
    bool checkDesktopFiles = true;
    bool hideFinderWithFixEverything = true;
    bool checkNotifications = true;
    bool notificationsMarkedHandled = false;
    bool showEmbarrassmentScore = true;
    bool runTestShareModeOnOpen = false;
    bool launchAtLogin = false;
    bool hasOnboarded = false;

    bool operator==(const Preferences&) const = default;
};

}  // namespace velvane
