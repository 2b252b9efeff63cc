#include "Velvane/readiness/ReadinessCoordinator.h"

#include <algorithm>

#include "Velvane/desktop/DesktopChecker.h"
#include "Velvane/desktop/DesktopController.h"
#include "Velvane/privacy/PrivateAppsInspector.h"

namespace velvane {

ReadinessCoordinator::ReadinessCoordinator(PreferencesStore& store, Workspace& workspace,
                                           DesktopContext desktop, QObject* parent)
    : QObject(parent), store_(store), workspace_(workspace), desktop_(std::move(desktop)) {}

void ReadinessCoordinator::refresh() {
    const Preferences preferences = store_.load();
    ReadinessInput input;
    input.privateAppsVisible =
        PrivateAppsInspector::report(workspace_, preferences.targetApps).visibleCount;
    if (preferences.checkDesktopFiles) {
        const DesktopChecker::Report desktop = DesktopChecker::check(desktop_);
        input.desktopFileCount = desktop.fileCount;
        input.desktopHidden = desktop.iconsHidden;
    } else {
        input.desktopFileCount = 0;
        input.desktopHidden = DesktopController::iconsHidden(desktop_);
    }
    input.notifications = preferences.checkNotifications && !preferences.notificationsMarkedHandled
                              ? NotificationStatus::mayAppear
                              : NotificationStatus::protected_;
    const ReadinessVerdict camera = cameraReadinessProvider();
    const ReadinessVerdict microphone = micReadinessProvider();
    input.privacyModeActive = isPrivacyModeActive();
    input.cameraEvaluated = camera.evaluated;
    input.cameraOK = camera.ok;
    input.micEvaluated = microphone.evaluated;
    input.micOK = microphone.ok;

    state_ = engine_.build(input);
    emit stateChanged();
}

void ReadinessCoordinator::toggleTargetApp(const CatalogEntry& entry) {
    Preferences preferences = store_.load();
    auto& apps = preferences.targetApps;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const TargetApp& app) {
        return app.bundleID == entry.bundleID;
    });
    if (found != apps.end()) {
        apps.erase(found);
    } else {
        apps.push_back(TargetApp{entry.bundleID, entry.name});
    }
    store_.save(preferences);
    refresh();
}

}  // namespace velvane
