#include "Velvane/readiness/CompatibilityProbe.h"

#include <algorithm>

#include "core/CompatibilityChecker.h"

namespace velvane::CompatibilityProbe {

const std::vector<std::pair<std::string, std::string>>& videoAppBundleIDs() {
    // The first identifier of each application is the one it has on macOS; the others are the
    // application IDs of its Linux packages (desktop files and Flatpak).
    static const std::vector<std::pair<std::string, std::string>> applications = {
        {"us.zoom.xos", "Zoom"},
        {"Zoom", "Zoom"},
        {"us.zoom.Zoom", "Zoom"},
        {"com.microsoft.teams", "Teams"},
        {"com.microsoft.teams2", "Teams"},
        {"teams", "Teams"},
        {"teams-for-linux", "Teams"},
        {"com.github.IsmaelMartinez.teams_for_linux", "Teams"},
        {"com.cisco.webexmeetingsapp", "Webex"},
        {"webex", "Webex"},
        {"com.hnc.Discord", "Discord"},
        {"discord", "Discord"},
        {"com.discordapp.Discord", "Discord"},
        {"com.apple.FaceTime", "FaceTime"},
        {"com.google.Chrome", "Meet"},
        {"google-chrome", "Meet"},
    };
    return applications;
}

CompatibilityResult run(const CompatibilitySources& sources) {
    std::vector<std::string> names;
    for (const auto& [bundleID, name] : videoAppBundleIDs()) {
        if (sources.workspace.locateApplication(bundleID) &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return CompatibilityChecker::evaluate(CompatibilitySignals{
        .osMajorVersion = sources.system.systemMajorVersion(),
        .hasCamera = sources.hasCamera && sources.hasCamera(),
        .hasMicrophone = sources.hasMicrophone && sources.hasMicrophone(),
        .videoAppNames = std::move(names),
    });
}

}  // namespace velvane::CompatibilityProbe
