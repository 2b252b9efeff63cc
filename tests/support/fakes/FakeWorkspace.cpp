#include "tests/support/fakes/FakeWorkspace.h"

#include <algorithm>

namespace velvane::testing {

namespace {

bool contains(const std::vector<std::uint64_t>& windows, std::uint64_t window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

std::string joined(const std::vector<std::uint64_t>& windows) {
    std::string text;
    for (std::uint64_t window : windows) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(window);
    }
    return text;
}

}  // namespace

void FakeWorkspace::launch(AppInstance instance) {
    const bool hidden = instance.isHidden;
    std::vector<std::uint64_t> windows = std::move(instance.windows);
    instance.windows.clear();
    instance.minimizedWindows.clear();
    AppInstance& added = running_.emplace_back(std::move(instance));
    if (windows.empty()) {
        addWindow(added);
    }
    for (std::uint64_t window : windows) {
        added.windows.push_back(window);
        stack_.push_back(window);
    }
    if (hidden) {
        added.minimizedWindows = added.windows;
    }
    deliver(Event::launch, listed(added));
}

void FakeWorkspace::quit(const std::string& bundleID) {
    for (const AppInstance& instance : running_) {
        if (instance.bundleID == bundleID) {
            std::erase_if(stack_, [&](std::uint64_t w) { return contains(instance.windows, w); });
        }
    }
    std::erase_if(running_, [&](const AppInstance& i) { return i.bundleID == bundleID; });
    if (focus_ && owner(*focus_) == nullptr) {
        focus_.reset();
    }
}

void FakeWorkspace::activate(const std::string& bundleID, std::int64_t processID) {
    AppInstance* instance = find(bundleID, processID);
    if (instance == nullptr) {
        return;
    }
    instance->minimizedWindows.clear();
    const std::uint64_t top = instance->windows.back();
    raise(top);
    focus_ = top;
    deliver(Event::activation, listed(*instance));
}

void FakeWorkspace::setHidden(const std::string& bundleID, std::int64_t processID, bool hidden) {
    if (AppInstance* instance = find(bundleID, processID)) {
        instance->minimizedWindows = hidden ? instance->windows : std::vector<std::uint64_t>{};
    }
}

std::uint64_t FakeWorkspace::openWindow(const std::string& bundleID, std::int64_t processID) {
    AppInstance* instance = find(bundleID, processID);
    if (instance == nullptr) {
        return 0;
    }
    const std::uint64_t window = addWindow(*instance);
    deliver(Event::launch, listed(*instance));
    return window;
}

void FakeWorkspace::closeWindow(std::uint64_t window) {
    AppInstance* instance = owner(window);
    if (instance == nullptr) {
        return;
    }
    std::erase(instance->windows, window);
    std::erase(instance->minimizedWindows, window);
    std::erase(stack_, window);
    if (focus_ == window) {
        focus_.reset();
    }
    if (instance->windows.empty()) {
        running_.erase(running_.begin() + (instance - running_.data()));
    }
}

void FakeWorkspace::minimize(std::uint64_t window) {
    if (AppInstance* instance = owner(window)) {
        setMinimized(*instance, window, true);
    }
}

void FakeWorkspace::focus(std::uint64_t window) {
    focus_ = window;
}

void FakeWorkspace::restartWindowSystem(std::string instance, std::uint64_t offset) {
    windowSystem_ = std::move(instance);
    const auto renumber = [offset](std::vector<std::uint64_t>& windows) {
        for (std::uint64_t& window : windows) {
            window += offset;
        }
    };
    for (AppInstance& running : running_) {
        renumber(running.windows);
        renumber(running.minimizedWindows);
    }
    renumber(stack_);
    if (focus_) {
        *focus_ += offset;
    }
}

void FakeWorkspace::setInstalled(std::vector<InstalledApplication> applications) {
    installed_ = std::move(applications);
}

bool FakeWorkspace::isMinimized(std::uint64_t window) const {
    return std::any_of(running_.begin(), running_.end(), [&](const AppInstance& instance) {
        return contains(instance.minimizedWindows, window);
    });
}

std::vector<AppInstance> FakeWorkspace::runningApplications() {
    std::vector<AppInstance> instances;
    for (const AppInstance& instance : reachable_ ? running_ : std::vector<AppInstance>{}) {
        instances.push_back(listed(instance));
    }
    listingTaken();
    return instances;
}

std::vector<AppInstance> FakeWorkspace::runningApplications(const std::string& bundleID) {
    std::vector<AppInstance> matching;
    for (const AppInstance& instance : reachable_ ? running_ : std::vector<AppInstance>{}) {
        if (instance.bundleID == bundleID) {
            matching.push_back(listed(instance));
        }
    }
    listingTaken();
    return matching;
}

void FakeWorkspace::hideAll(const std::vector<AppInstance>& instances) {
    ++hideBatches_;
    Workspace::hideAll(instances);
}

void FakeWorkspace::hide(const AppInstance& instance) {
    if (beforeHide) {
        beforeHide(instance);
    }
    record("hide", instance);
    AppInstance* live = find(instance.bundleID.value_or(""), instance.processID);
    if (live == nullptr) {
        return;
    }
    for (std::uint64_t window : instance.windows) {
        if (!contains(instance.minimizedWindows, window) && contains(live->windows, window)) {
            setMinimized(*live, window, true);
        }
    }
}

void FakeWorkspace::restoreWindows(const std::vector<std::uint64_t>& windows) {
    requests_.push_back("restore(" + joined(windows) + ")");
    for (std::uint64_t window : windows) {
        if (AppInstance* instance = owner(window)) {
            setMinimized(*instance, window, false);
            raise(window);
        }
    }
}

void FakeWorkspace::activateWindow(std::uint64_t window) {
    requests_.push_back("focus(" + std::to_string(window) + ")");
    if (AppInstance* instance = owner(window)) {
        setMinimized(*instance, window, false);
        raise(window);
        focus_ = window;
    }
}

void FakeWorkspace::activateIgnoringOtherApps(const AppInstance& instance) {
    record("activate", instance);
    if (AppInstance* live = find(instance.bundleID.value_or(""), instance.processID)) {
        focus_ = live->windows.back();
        raise(*focus_);
    }
}

std::vector<std::uint64_t> FakeWorkspace::stackingOrder() {
    return stack_;
}

// Judged against a listing of its own, as a display would need one.
std::optional<std::uint64_t> FakeWorkspace::focusedWindow() {
    return focusedWindow(runningApplications());
}

std::optional<std::uint64_t> FakeWorkspace::focusedWindow(const std::vector<AppInstance>& running) {
    const bool listed =
        focus_ && std::any_of(running.begin(), running.end(),
                              [&](const AppInstance& i) { return contains(i.windows, *focus_); });
    return listed ? focus_ : std::nullopt;
}

std::optional<AppInstance> FakeWorkspace::frontmostApplication() {
    if (!focus_) {
        return std::nullopt;
    }
    const AppInstance* instance = owner(*focus_);
    return instance == nullptr ? std::nullopt : std::optional(listed(*instance));
}

std::optional<AppInstance> FakeWorkspace::menuBarOwningApplication() {
    return frontmostApplication();
}

Workspace::Token FakeWorkspace::observeLaunches(Observer observer) {
    observers_.emplace(nextToken_, Registration{Event::launch, std::move(observer)});
    return nextToken_++;
}

Workspace::Token FakeWorkspace::observeActivations(Observer observer) {
    observers_.emplace(nextToken_, Registration{Event::activation, std::move(observer)});
    return nextToken_++;
}

void FakeWorkspace::stopObserving(Token token) {
    observers_.erase(token);
}

std::vector<InstalledApplication> FakeWorkspace::installedApplications() {
    ++installedListings_;
    return installed_;
}

std::optional<InstalledApplication> FakeWorkspace::locateApplication(const std::string& bundleID) {
    const auto found =
        std::find_if(installed_.begin(), installed_.end(),
                     [&](const InstalledApplication& a) { return a.bundleID == bundleID; });
    if (found == installed_.end()) {
        return std::nullopt;
    }
    return *found;
}

AppInstance* FakeWorkspace::find(const std::string& bundleID, std::int64_t processID) {
    const auto found = std::find_if(running_.begin(), running_.end(), [&](const AppInstance& i) {
        return i.bundleID == bundleID && i.processID == processID;
    });
    return found == running_.end() ? nullptr : &*found;
}

AppInstance* FakeWorkspace::owner(std::uint64_t window) {
    const auto found = std::find_if(running_.begin(), running_.end(), [&](const AppInstance& i) {
        return contains(i.windows, window);
    });
    return found == running_.end() ? nullptr : &*found;
}

// The instance as a listing shows it: hidden when every window is minimized, the minimized
// windows in the order of its windows.
AppInstance FakeWorkspace::listed(const AppInstance& instance) const {
    AppInstance copy = instance;
    copy.minimizedWindows.clear();
    for (std::uint64_t window : instance.windows) {
        if (contains(instance.minimizedWindows, window)) {
            copy.minimizedWindows.push_back(window);
        }
    }
    copy.isHidden = !copy.windows.empty() && copy.minimizedWindows.size() == copy.windows.size();
    return copy;
}

std::uint64_t FakeWorkspace::addWindow(AppInstance& instance) {
    auto window = static_cast<std::uint64_t>(instance.processID) * 100 + 1;
    while (contains(stack_, window)) {
        ++window;
    }
    instance.windows.push_back(window);
    stack_.push_back(window);
    return window;
}

void FakeWorkspace::raise(std::uint64_t window) {
    std::erase(stack_, window);
    stack_.push_back(window);
}

void FakeWorkspace::setMinimized(AppInstance& instance, std::uint64_t window, bool minimized) {
    std::erase(instance.minimizedWindows, window);
    if (minimized) {
        instance.minimizedWindows.push_back(window);
        if (focus_ == window) {
            focus_.reset();
        }
    }
}

void FakeWorkspace::record(const char* request, const AppInstance& instance) {
    requests_.push_back(std::string(request) + "(" + instance.bundleID.value_or("") + ":" +
                        std::to_string(instance.processID) + ")");
}

void FakeWorkspace::deliver(Event event, const AppInstance& instance) {
    // Copied first, so that an observer may stop observing while it is called.
    std::vector<Observer> matching;
    for (const auto& [token, registration] : observers_) {
        if (registration.event == event) {
            matching.push_back(registration.observer);
        }
    }
    for (const Observer& observer : matching) {
        observer(instance);
    }
}

void FakeWorkspace::listingTaken() {
    ++listingCount_;
    if (afterListing) {
        afterListing();
    }
}

}  // namespace velvane::testing
