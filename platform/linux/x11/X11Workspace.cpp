#include "platform/linux/x11/X11Workspace.h"

#include <algorithm>

#include <unistd.h>
#include <xcb/xcb_icccm.h>

namespace velvane {

X11Workspace::X11Workspace(SystemLog* log)
    : connection_(std::make_unique<X11Connection>()),
      installed_(log),
      applications_(*connection_, installed_.entries(), ::getpid()),
      watcher_(*connection_, [this](X11RootChanges changes) { onRootChanged(changes); }) {}

X11Workspace::~X11Workspace() = default;

std::vector<AppInstance> X11Workspace::runningApplications() {
    return listInstances();
}

std::vector<AppInstance> X11Workspace::runningApplications(const std::string& bundleID) {
    auto instances = listInstances();
    std::erase_if(instances,
                  [&](const AppInstance& instance) { return instance.bundleID != bundleID; });
    return instances;
}

void X11Workspace::hide(const AppInstance& instance) {
    for (std::uint64_t window : instance.windows) {
        if (std::find(instance.minimizedWindows.begin(), instance.minimizedWindows.end(), window) ==
            instance.minimizedWindows.end()) {
            connection_->sendToRoot(static_cast<xcb_window_t>(window), connection_->wmChangeState(),
                                    XCB_ICCCM_WM_STATE_ICONIC);
        }
    }
    connection_->flush();
}

void X11Workspace::restoreWindows(const std::vector<std::uint64_t>& windows) {
    if (windows.empty()) {
        return;
    }
    // Window managers focus a window they de-iconify; the requests are handled in order, so
    // the last one puts the focus back.
    const auto focused = connection_->activeWindow();
    for (std::uint64_t window : windows) {
        requestActivation(static_cast<xcb_window_t>(window));
    }
    if (focused) {
        requestActivation(*focused);
    }
    connection_->flush();
    watcher_.takeQueuedEvents();
}

void X11Workspace::activateWindow(std::uint64_t window) {
    requestActivation(static_cast<xcb_window_t>(window));
    connection_->flush();
    watcher_.takeQueuedEvents();
}

void X11Workspace::activateIgnoringOtherApps(const AppInstance& instance) {
    if (instance.windows.empty()) {
        return;
    }
    const auto stacking =
        connection_->rootWindowList(connection_->ewmh()._NET_CLIENT_LIST_STACKING);
    // The stacking list runs from bottom to top.
    const auto topmost = std::find_if(stacking.rbegin(), stacking.rend(), [&](xcb_window_t w) {
        return std::find(instance.windows.begin(), instance.windows.end(), w) !=
               instance.windows.end();
    });
    requestActivation(topmost != stacking.rend()
                          ? *topmost
                          : static_cast<xcb_window_t>(instance.windows.front()));
    connection_->flush();
    watcher_.takeQueuedEvents();
}

std::vector<std::uint64_t> X11Workspace::stackingOrder() {
    const auto stacking =
        connection_->rootWindowList(connection_->ewmh()._NET_CLIENT_LIST_STACKING);
    return {stacking.begin(), stacking.end()};
}

std::optional<std::uint64_t> X11Workspace::focusedWindow() {
    return focusedWindow(listInstances());
}

std::optional<std::uint64_t> X11Workspace::focusedWindow(
    const std::vector<AppInstance>& instances) {
    if (const auto active = connection_->activeWindow();
        WorkspaceChangeTracker::owning(instances, active)) {
        return *active;
    }
    return changes_.lastForeignFocus(instances);
}

std::string X11Workspace::displayName() {
    return connection_->displayName();
}

std::optional<AppInstance> X11Workspace::frontmostApplication() {
    const auto active = connection_->activeWindow();
    return WorkspaceChangeTracker::owning(listInstances(), active);
}

std::optional<AppInstance> X11Workspace::menuBarOwningApplication() {
    return frontmostApplication();
}

Workspace::Token X11Workspace::observeLaunches(Observer observer) {
    return addHandler(WorkspaceObservers::Event::launch, std::move(observer));
}

Workspace::Token X11Workspace::observeActivations(Observer observer) {
    return addHandler(WorkspaceObservers::Event::activation, std::move(observer));
}

void X11Workspace::stopObserving(Token token) {
    observers_.remove(token);
}

bool X11Workspace::reachable() {
    return connection_->isUsable();
}

void X11Workspace::preferApplications(const std::vector<std::string>& bundleIDs) {
    applications_.preferApplications(bundleIDs);
}

std::vector<InstalledApplication> X11Workspace::installedApplications() {
    return installed_.applications();
}

std::optional<InstalledApplication> X11Workspace::locateApplication(const std::string& bundleID) {
    return installed_.locate(bundleID);
}

std::vector<AppInstance> X11Workspace::listInstances() {
    auto instances = applications_.instances();
    watcher_.takeQueuedEvents();
    return instances;
}

void X11Workspace::requestActivation(std::uint32_t window) {
    if (!connection_->isUsable()) {
        return;
    }
    xcb_ewmh_request_change_active_window(&connection_->ewmh(), connection_->screenNumber(), window,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          XCB_NONE);
}

Workspace::Token X11Workspace::addHandler(WorkspaceObservers::Event event, Observer observer) {
    const Token token = observers_.add(event, std::move(observer));
    startWatching();
    return token;
}

void X11Workspace::startWatching() {
    if (watcher_.isStarted() || !connection_->isUsable()) {
        return;
    }
    // Selected before the first listing, so that no change after it goes unseen.
    watcher_.start();
    const auto instances = listInstances();
    changes_.start(instances, connection_->activeWindow());
    watcher_.takeQueuedEvents();
}

void X11Workspace::onRootChanged(X11RootChanges changes) {
    const auto instances = listInstances();
    if (changes.clientList) {
        for (const AppInstance& launched : changes_.launches(instances)) {
            observers_.notify(WorkspaceObservers::Event::launch, launched);
        }
    }
    // A window can be focused before it is listed, so a new client list may also reveal the
    // active instance.
    reportActivation(instances);
}

void X11Workspace::reportActivation(const std::vector<AppInstance>& instances) {
    if (const auto active = changes_.activation(instances, connection_->activeWindow())) {
        observers_.notify(WorkspaceObservers::Event::activation, *active);
    }
}

}  // namespace velvane
