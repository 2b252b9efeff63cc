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
    };
    return ids;
}

}  // namespace velvane
