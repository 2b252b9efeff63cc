#include "Velvane/readiness/ReadinessCoordinator.h"

#include <algorithm>
#include <functional>
#include <future>

#include "Velvane/desktop/DesktopChecker.h"
#include "Velvane/desktop/DesktopController.h"
#include "Velvane/privacy/PrivateAppsInspector.h"

namespace velvane {

namespace {

struct DesktopObservation {
    int fileCount = 0;
    bool iconsHidden = false;
};

DesktopObservation observeDesktop(const DesktopContext& desktop, bool countFiles) {
    if (!countFiles) {
        return {.fileCount = 0, .iconsHidden = DesktopController::iconsHidden(desktop)};
    }
    const DesktopChecker::Report report = DesktopChecker::check(desktop);
    return {.fileCount = report.fileCount, .iconsHidden = report.iconsHidden};
}

}  // namespace

ReadinessCoordinator::ReadinessCoordinator(PreferencesStore& store, Workspace& workspace,
                                           DesktopContext desktop, QObject* parent)
    : QObject(parent), store_(store), workspace_(workspace), desktop_(std::move(desktop)) {}

void ReadinessCoordinator::refresh() {
    const Preferences preferences = store_.load();
    ReadinessInput input;
    // The desktop's icon setting is read by a child process, which is left to run while the
    // windows are listed.
    auto desktop = std::async(std::launch::async, observeDesktop, std::cref(desktop_),
                              preferences.checkDesktopFiles);
    input.privateAppsVisible =
        PrivateAppsInspector::report(workspace_, preferences.targetApps).visibleCount;
    input.privateWindowsUnreachable = !preferences.targetApps.empty() && !workspace_.reachable();
    const DesktopObservation observed = desktop.get();
    input.desktopFileCount = observed.fileCount;
    input.desktopHidden = observed.iconsHidden;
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
