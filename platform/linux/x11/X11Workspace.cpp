#include "platform/linux/x11/X11Workspace.h"

#include <algorithm>

#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include "platform/linux/xdg/InstalledApplications.h"

namespace velvane {

// The folders are found here, since the environment is only read safely on this thread.
X11Workspace::X11Workspace(SystemLog* log)
    : connection_(std::make_unique<X11Connection>()),
      entries_(log),
      applications_(*connection_, entries_, ::getpid()),
      watcher_(*connection_, [this](X11RootChanges changes) { onRootChanged(changes); }),
      firstScan_(std::async(std::launch::async, [this, folders = InstalledApplications::folders()] {
          entries_.refresh(folders);
      })) {}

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
    const auto instances = listInstances();
    if (const auto active = connection_->activeWindow(); owning(instances, active)) {
        return *active;
    }
    if (lastForeignFocus_ && owning(instances, static_cast<std::uint32_t>(*lastForeignFocus_))) {
        return lastForeignFocus_;
    }
    return std::nullopt;
}

std::string X11Workspace::displayName() {
    return connection_->displayName();
}

std::optional<AppInstance> X11Workspace::frontmostApplication() {
    const auto active = connection_->activeWindow();
    return owning(listInstances(), active);
}

std::optional<AppInstance> X11Workspace::menuBarOwningApplication() {
    return frontmostApplication();
}

Workspace::Token X11Workspace::observeLaunches(Observer observer) {
    return addHandler(Event::launch, std::move(observer));
}

Workspace::Token X11Workspace::observeActivations(Observer observer) {
    return addHandler(Event::activation, std::move(observer));
}

void X11Workspace::stopObserving(Token token) {
    handlers_.erase(token);
}

std::vector<InstalledApplication> X11Workspace::installedApplications() {
    const auto entries = entries_.refresh();
    const std::lock_guard lock(shownMutex_);
    return shownIn(entries);
}

// The index finds the first application entry of the ID; only when that one is not shown can
// a later copy be the first shown one.
std::optional<InstalledApplication> X11Workspace::locateApplication(const std::string& bundleID) {
    const auto entries = entries_.latest();
    const DesktopEntryFile* first = entries->byId(bundleID);
    if (first == nullptr) {
        return std::nullopt;
    }
    if (first->isShown()) {
        return InstalledApplication{
            first->id, first->entry.localizedName(DesktopEntryLocale::fromEnvironment()),
            first->entry.icon, first->location.string()};
    }
    const std::lock_guard lock(shownMutex_);
    const auto& shown = shownIn(entries);
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const auto& application) {
        return application.bundleID == bundleID;
    });
    return found == shown.end() ? std::nullopt : std::optional(*found);
}

const std::vector<InstalledApplication>& X11Workspace::shownIn(
    const std::shared_ptr<const DesktopEntrySnapshot>& entries) {
    const auto locale = DesktopEntryLocale::fromEnvironment();
    if (entries != shownEntries_ || locale != shownLocale_) {
        shown_ = InstalledApplications::shown(entries->files(), locale);
        shownEntries_ = entries;
        shownLocale_ = locale;
    }
    return shown_;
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

Workspace::Token X11Workspace::addHandler(Event event, Observer observer) {
    const Token token = nextToken_++;
    handlers_.emplace(token, Handler{event, std::move(observer)});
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
    for (const auto& instance : instances) {
        knownWindows_[keyOf(instance)].insert(instance.windows.begin(), instance.windows.end());
    }
    const auto active = connection_->activeWindow();
    if (const auto owner = owning(instances, active)) {
        activeInstance_ = keyOf(*owner);
        lastForeignFocus_ = *active;
    }
    watcher_.takeQueuedEvents();
}

void X11Workspace::onRootChanged(X11RootChanges changes) {
    const auto instances = listInstances();
    if (changes.clientList) {
        reportLaunches(instances);
    }
    // A window can be focused before it is listed, so a new client list may also reveal the
    // active instance.
    reportActivation(instances);
}

void X11Workspace::reportLaunches(const std::vector<AppInstance>& instances) {
    std::map<InstanceKey, std::set<std::uint64_t>> current;
    std::vector<const AppInstance*> launched;
    for (const auto& instance : instances) {
        const InstanceKey key = keyOf(instance);
        std::set<std::uint64_t>& windows = current[key];
        windows.insert(instance.windows.begin(), instance.windows.end());
        const auto known = knownWindows_.find(key);
        const bool opened = known == knownWindows_.end() ||
                            !std::includes(known->second.begin(), known->second.end(),
                                           windows.begin(), windows.end());
        if (opened) {
            launched.push_back(&instance);
        }
    }
    knownWindows_ = std::move(current);
    for (const AppInstance* instance : launched) {
        notify(Event::launch, *instance);
    }
}

void X11Workspace::reportActivation(const std::vector<AppInstance>& instances) {
    const auto activeWindow = connection_->activeWindow();
    const auto active = owning(instances, activeWindow);
    if (active) {
        lastForeignFocus_ = *activeWindow;
    }
    const auto key = active ? std::optional(keyOf(*active)) : std::nullopt;
    if (key == activeInstance_) {
        return;
    }
    activeInstance_ = key;
    if (active) {
        notify(Event::activation, *active);
    }
}

void X11Workspace::notify(Event event, const AppInstance& instance) {
    std::vector<Token> tokens;
    for (const auto& [token, handler] : handlers_) {
        if (handler.event == event) {
            tokens.push_back(token);
        }
    }
    for (Token token : tokens) {
        // A handler may stop any handler, itself included; a stopped one is not called.
        const auto found = handlers_.find(token);
        if (found != handlers_.end()) {
            const Observer observer = found->second.observer;
            observer(instance);
        }
    }
}

X11Workspace::InstanceKey X11Workspace::keyOf(const AppInstance& instance) {
    return {instance.bundleID, instance.processID};
}

std::optional<AppInstance> X11Workspace::owning(const std::vector<AppInstance>& instances,
                                                std::optional<std::uint32_t> window) {
    if (!window) {
        return std::nullopt;
    }
    for (const auto& instance : instances) {
        if (std::find(instance.windows.begin(), instance.windows.end(), *window) !=
            instance.windows.end()) {
            return instance;
        }
    }
    return std::nullopt;
}

}  // namespace velvane
