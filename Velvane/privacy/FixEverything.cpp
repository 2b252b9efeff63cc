#include "Velvane/privacy/FixEverything.h"

#include <string>
#include <vector>

#include "Velvane/desktop/DesktopController.h"

namespace velvane::FixEverything {

namespace {

std::vector<std::string> bundleIDs(const std::vector<TargetApp>& apps) {
    std::vector<std::string> identifiers;
    identifiers.reserve(apps.size());
    for (const TargetApp& app : apps) {
        identifiers.push_back(app.bundleID);
    }
    return identifiers;
}

}  // namespace

bool run(HideEngine& engine, const PreferencesStore& store, const DesktopContext& context) {
    const Preferences preferences = store.load();
    if (!engine.isActive()) {
        engine.activate(bundleIDs(preferences.targetApps));
    }
    if (preferences.hideFinderWithFixEverything && !DesktopController::iconsHidden(context)) {
        DesktopController::setIconsHidden(true, context);
    }
    return preferences.checkNotifications && !preferences.notificationsMarkedHandled;
}

}  // namespace velvane::FixEverything
