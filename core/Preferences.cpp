#include "core/Preferences.h"

namespace velvane {

const std::vector<std::string>& Preferences::defaultTriggerBundleIDs() {
    static const std::vector<std::string> ids = {
        "us.zoom.xos",
        "com.microsoft.teams",
        "com.microsoft.teams2",
        "com.cisco.webexmeetingsapp",
        "com.hnc.Discord",
        "com.apple.FaceTime",
        "com.apple.QuickTimePlayerX",
        "com.obsproject.obs-studio",
        // The same applications as Linux desktops name them: their packages' desktop-file IDs,
        // then their Flatpaks'.
        "Zoom",
        "us.zoom.Zoom",
        "teams",
        "teams-for-linux",
        "com.github.IsmaelMartinez.teams_for_linux",
        "discord",
        "com.discordapp.Discord",
        "com.obsproject.Studio",
    };
    return ids;
}

}  // namespace velvane
