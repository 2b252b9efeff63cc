#pragma once

#include <optional>

namespace velvane {

// What the Embarrassment Score is computed from. An absent verdict adds nothing.
struct ScoreInput {
    int visiblePrivateApps = 0;
    bool finderVisible = false;
    bool desktopFiles = false;
    bool notificationsMayAppear = false;
    std::optional<bool> micWorking = std::nullopt;
    std::optional<bool> cameraAvailable = std::nullopt;
    bool privacyModeActive = false;

    bool operator==(const ScoreInput&) const = default;
};

}  // namespace velvane
