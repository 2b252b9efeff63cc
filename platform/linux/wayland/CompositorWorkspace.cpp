#include "platform/linux/wayland/CompositorWorkspace.h"

#include <algorithm>

#include "platform/linux/wayland/CompositorWindowOwners.h"

namespace velvane {

namespace {

bool contains(const std::vector<std::uint64_t>& windows, std::uint64_t window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The instance of this application and process, added at the end when it is new: hidden and
// an accessory until one of its windows says otherwise.
AppInstance& instanceFor(std::vector<AppInstance>& instances, const ApplicationIdentity& identity,
                         std::int64_t processID) {
    const auto found = std::find_if(instances.begin(), instances.end(), [&](const AppInstance& i) {
        return i.bundleID == identity.id && i.processID == processID;
    });
    if (found != instances.end()) {
        return *found;
    }
    return instances.emplace_back(AppInstance{
        identity.id, identity.localizedName, true, ActivationPolicy::accessory, processID, {}});
}

}  // namespace

CompositorWorkspace::CompositorWorkspace(CompositorWindows& windows, std::int64_t ownProcessID,
                                         SystemLog* log)
    : windows_(windows), ownProcessID_(ownProcessID), installed_(log) {}

std::vector<AppInstance> CompositorWorkspace::runningApplications() {
    return listInstances();
}

std::vector<AppInstance> CompositorWorkspace::runningApplications(const std::string& bundleID) {
    auto instances = listInstances();
    std::erase_if(instances,
                  [&](const AppInstance& instance) { return instance.bundleID != bundleID; });
    return instances;
}

void CompositorWorkspace::hide(const AppInstance& instance) {
    hideAll({instance});
}

void CompositorWorkspace::hideAll(const std::vector<AppInstance>& instances) {
    std::vector<std::uint64_t> visible;
    for (const AppInstance& instance : instances) {
        for (std::uint64_t window : instance.windows) {
            if (!contains(instance.minimizedWindows, window)) {
                visible.push_back(window);
            }
        }
    }
    if (!visible.empty()) {
        windows_.minimizeAll(visible);
    }
}

void CompositorWorkspace::restoreWindows(const std::vector<std::uint64_t>& windows) {
    if (windows.empty()) {
        return;
    }
    const auto focused = windows_.activeWindow();
    for (std::uint64_t window : windows) {
        windows_.activate(window);
    }
    if (focused && !contains(windows, *focused)) {
        windows_.activate(*focused);
    }
}

void CompositorWorkspace::activateWindow(std::uint64_t window) {
    windows_.activate(window);
}

void CompositorWorkspace::activateIgnoringOtherApps(const AppInstance& instance) {
    if (instance.windows.empty()) {
        return;
    }
    const auto stacking = stackingOrder();
    // The stacking order runs from bottom to top.
    const auto topmost = std::find_if(stacking.rbegin(), stacking.rend(), [&](std::uint64_t w) {
        return contains(instance.windows, w);
    });
    windows_.activate(topmost != stacking.rend() ? *topmost : instance.windows.front());
}

std::vector<std::uint64_t> CompositorWorkspace::stackingOrder() {
    std::vector<std::uint64_t> order;
    for (const CompositorWindow& window : windows_.windows()) {
        order.push_back(window.id);
    }
    return order;
}

std::optional<std::uint64_t> CompositorWorkspace::focusedWindow() {
    return focusedWindow(listInstances());
}

std::optional<std::uint64_t> CompositorWorkspace::focusedWindow(
    const std::vector<AppInstance>& instances) {
    if (const auto active = windows_.activeWindow();
        WorkspaceChangeTracker::owning(instances, active)) {
        return active;
    }
    return changes_.lastForeignFocus(instances);
}

std::string CompositorWorkspace::displayName() {
    return windows_.displayName();
}

std::string CompositorWorkspace::windowSystemInstance() {
    return windows_.instanceName();
}

std::optional<AppInstance> CompositorWorkspace::frontmostApplication() {
    const auto active = windows_.activeWindow();
    return WorkspaceChangeTracker::owning(listInstances(), active);
}

std::optional<AppInstance> CompositorWorkspace::menuBarOwningApplication() {
    return frontmostApplication();
}

Workspace::Token CompositorWorkspace::observeLaunches(Observer observer) {
    return addHandler(WorkspaceObservers::Event::launch, std::move(observer));
}

Workspace::Token CompositorWorkspace::observeActivations(Observer observer) {
    return addHandler(WorkspaceObservers::Event::activation, std::move(observer));
}

void CompositorWorkspace::stopObserving(Token token) {
    observers_.remove(token);
}

void CompositorWorkspace::preferApplications(const std::vector<std::string>& bundleIDs) {
    preferred_ = {bundleIDs.begin(), bundleIDs.end()};
}

std::vector<InstalledApplication> CompositorWorkspace::installedApplications() {
    return installed_.applications();
}

std::optional<InstalledApplication> CompositorWorkspace::locateApplication(
    const std::string& bundleID) {
    return installed_.locate(bundleID);
}

std::vector<AppInstance> CompositorWorkspace::listInstances() {
    const std::vector<CompositorWindow> windows = windows_.windows();
    const auto entries = installed_.entries().refresh();
    const CompositorWindowOwners owners(windows, *entries, DesktopEntryLocale::fromEnvironment(),
                                        preferred_);
    std::vector<AppInstance> instances;
    for (const CompositorWindow& window : windows) {
        const auto identity = owners.owner(window);
        const std::int64_t processID = window.hints.processID;
        if (!identity || (processID != 0 && processID == ownProcessID_)) {
            continue;
        }
        AppInstance& instance = instanceFor(instances, *identity, processID);
        instance.windows.push_back(window.id);
        if (window.minimized) {
            instance.minimizedWindows.push_back(window.id);
        }
        instance.isHidden = instance.isHidden && window.minimized;
        if (window.normal && window.transientFor == 0) {
            instance.activationPolicy = ActivationPolicy::regular;
        }
    }
    return instances;
}

Workspace::Token CompositorWorkspace::addHandler(WorkspaceObservers::Event event,
                                                 Observer observer) {
    const Token token = observers_.add(event, std::move(observer));
    if (!watching_) {
        watching_ = true;
        windows_.setChangeHandler([this] { onWindowsChanged(); });
        changes_.start(listInstances(), windows_.activeWindow());
    }
    return token;
}

void CompositorWorkspace::onWindowsChanged() {
    const auto instances = listInstances();
    for (const AppInstance& launched : changes_.launches(instances)) {
        observers_.notify(WorkspaceObservers::Event::launch, launched);
    }
    if (const auto active = changes_.activation(instances, windows_.activeWindow())) {
        observers_.notify(WorkspaceObservers::Event::activation, *active);
    }
}

}  // namespace velvane
