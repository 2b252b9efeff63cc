#include "Velvane/privacy/SystemAppHiding.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "Velvane/privacy/ApplicationVisibility.h"

namespace velvane {

namespace {

bool contains(const std::vector<std::uint64_t>& windows, std::uint64_t window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The window is still one of the application's, in the same process, and minimized: the
// display may have given its handle to another window since.
bool isStillMinimized(const std::vector<AppInstance>& instances, const HiddenWindow& hidden) {
    return std::any_of(instances.begin(), instances.end(), [&](const AppInstance& instance) {
        return instance.processID == hidden.processID &&
               contains(instance.minimizedWindows, hidden.window);
    });
}

bool exists(const std::vector<AppInstance>& instances, const std::string& bundleID,
            const HiddenWindow& hidden) {
    return std::any_of(instances.begin(), instances.end(), [&](const AppInstance& instance) {
        return instance.bundleID == bundleID && instance.processID == hidden.processID &&
               contains(instance.windows, hidden.window);
    });
}

void sortByStacking(std::vector<HiddenWindow>& windows, const std::vector<std::uint64_t>& stack) {
    const auto position = [&](const HiddenWindow& hidden) {
        return std::find(stack.begin(), stack.end(), hidden.window) - stack.begin();
    };
    std::stable_sort(
        windows.begin(), windows.end(),
        [&](const HiddenWindow& a, const HiddenWindow& b) { return position(a) < position(b); });
}

struct ProcessMatch {
    std::map<std::string, std::vector<HiddenWindow>> windows;
    bool anyRunning = false;
};

// A window of an unknown process (0) can be told from another application's only by its
// handle, so it is never matched this way.
ProcessMatch matchByProcess(const HiddenWindowsRecord& record,
                            const std::vector<AppInstance>& instances,
                            const std::vector<std::uint64_t>& stack) {
    ProcessMatch match;
    for (const auto& [bundleID, windows] : record.windows) {
        std::map<std::int64_t, std::size_t> recordedPerProcess;
        for (const HiddenWindow& hidden : windows) {
            ++recordedPerProcess[hidden.processID];
        }
        for (const auto& [processID, count] : recordedPerProcess) {
            const auto instance =
                std::find_if(instances.begin(), instances.end(), [&](const AppInstance& i) {
                    return processID != 0 && i.bundleID == bundleID && i.processID == processID;
                });
            if (instance == instances.end()) {
                continue;
            }
            match.anyRunning = true;
            std::vector<HiddenWindow> minimized;
            for (std::uint64_t window : instance->minimizedWindows) {
                minimized.push_back({window, processID});
            }
            sortByStacking(minimized, stack);
            if (minimized.size() > count) {
                minimized.erase(minimized.begin(),
                                minimized.end() - static_cast<std::ptrdiff_t>(count));
            }
            if (!minimized.empty()) {
                std::vector<HiddenWindow>& taken = match.windows[bundleID];
                taken.insert(taken.end(), minimized.begin(), minimized.end());
            }
        }
    }
    return match;
}

}  // namespace

SystemAppHiding::SystemAppHiding(Workspace& workspace) : workspace_(workspace) {}

bool SystemAppHiding::isRunning(const std::string& bundleID) {
    return !running(bundleID).empty();
}

std::optional<bool> SystemAppHiding::isHidden(const std::string& bundleID) {
    return ApplicationVisibility::isHidden(running(bundleID), bundleID);
}

void SystemAppHiding::hide(const std::string& bundleID) {
    const auto instances = running(bundleID);
    if (!rememberVisible(bundleID, instances)) {
        return;
    }
    for (const AppInstance& instance : instances) {
        if (instance.minimizedWindows.size() < instance.windows.size()) {
            if (pass_) {
                pass_->hides.push_back(instance);
            } else {
                workspace_.hide(instance);
            }
            noteMinimized(instance);
        }
    }
}

void SystemAppHiding::willHide(const std::string& bundleID) {
    rememberVisible(bundleID, running(bundleID));
}

bool SystemAppHiding::rememberVisible(const std::string& bundleID,
                                      const std::vector<AppInstance>& instances) {
    std::vector<HiddenWindow> visible = visibleWindows(instances);
    if (visible.empty()) {
        return false;
    }
    if (!focusNoted_) {
        focusNoted_ = true;
        record_.focusedWindow = focusedWindow();
    }
    sortByStacking(visible, stackingOrder());
    remember(bundleID, instances, std::move(visible));
    return true;
}

void SystemAppHiding::unhide(const std::string& bundleID) {
    const auto recorded = record_.windows.find(bundleID);
    if (recorded == record_.windows.end()) {
        return;
    }
    if (!workspace_.reachable()) {
        std::vector<HiddenWindow>& pending = pending_[bundleID];
        pending.insert(pending.end(), recorded->second.begin(), recorded->second.end());
        record_.windows.erase(recorded);
        return;
    }
    const auto instances = running(bundleID);
    std::vector<std::uint64_t> restored;
    for (const HiddenWindow& hidden : recorded->second) {
        if (isStillMinimized(instances, hidden)) {
            restored.push_back(hidden.window);
        }
    }
    record_.windows.erase(recorded);
    workspace_.restoreWindows(restored);
    noteRestored(restored);
    if (record_.focusedWindow && contains(restored, *record_.focusedWindow)) {
        workspace_.activateWindow(*record_.focusedWindow);
        record_.focusedWindow.reset();
    }
}

bool SystemAppHiding::resume(const HiddenWindowsRecord& record) {
    const auto instances = workspace_.runningApplications();
    record_ = {};
    for (const auto& [bundleID, windows] : record.windows) {
        std::vector<HiddenWindow> existing;
        std::copy_if(windows.begin(), windows.end(), std::back_inserter(existing),
                     [&](const HiddenWindow& w) { return exists(instances, bundleID, w); });
        if (!existing.empty()) {
            record_.windows.emplace(bundleID, std::move(existing));
        }
    }
    if (record_.windows.empty()) {
        return false;
    }
    record_.focusedWindow = record.focusedWindow;
    focusNoted_ = true;
    return true;
}

// The focus the record names is another run's handle too: the next hiding notes it afresh.
bool SystemAppHiding::takeOver(const HiddenWindowsRecord& record) {
    ProcessMatch match =
        matchByProcess(record, workspace_.runningApplications(), workspace_.stackingOrder());
    record_ = {};
    focusNoted_ = false;
    if (!match.anyRunning) {
        return false;
    }
    record_.windows = std::move(match.windows);
    return true;
}

void SystemAppHiding::takeOverPendingRestores(const HiddenWindowsRecord& pending) {
    if (!workspace_.reachable()) {
        return;
    }
    ProcessMatch match =
        matchByProcess(pending, workspace_.runningApplications(), workspace_.stackingOrder());
    for (auto& [bundleID, windows] : match.windows) {
        pending_[bundleID] = std::move(windows);
    }
}

// While the workspace cannot tell which windows still exist, all of them are kept.
void SystemAppHiding::resumePendingRestores(const HiddenWindowsRecord& pending) {
    const bool reachable = workspace_.reachable();
    const auto instances =
        reachable ? workspace_.runningApplications() : std::vector<AppInstance>{};
    for (const auto& [bundleID, windows] : pending.windows) {
        std::vector<HiddenWindow> kept;
        std::copy_if(
            windows.begin(), windows.end(), std::back_inserter(kept),
            [&](const HiddenWindow& w) { return !reachable || exists(instances, bundleID, w); });
        if (!kept.empty()) {
            pending_[bundleID] = std::move(kept);
        }
    }
}

// Each application's windows in the order they were recorded, which is their stacking order
// when they were minimized.
bool SystemAppHiding::finishPendingRestores() {
    if (pending_.empty() || !workspace_.reachable()) {
        return false;
    }
    const auto instances = workspace_.runningApplications();
    std::vector<std::uint64_t> restored;
    for (const auto& [bundleID, windows] : pending_) {
        for (const HiddenWindow& hidden : windows) {
            if (isStillMinimized(instances, hidden)) {
                restored.push_back(hidden.window);
            }
        }
    }
    pending_.clear();
    workspace_.restoreWindows(restored);
    return true;
}

void SystemAppHiding::forgetFocus() {
    record_.focusedWindow.reset();
    focusNoted_ = false;
}

void SystemAppHiding::beginPass() {
    pass_ = Pass{};
}

void SystemAppHiding::endPass() {
    if (pass_ && !pass_->hides.empty()) {
        workspace_.hideAll(pass_->hides);
    }
    pass_.reset();
}

std::vector<AppInstance> SystemAppHiding::running(const std::string& bundleID) {
    if (!pass_) {
        return workspace_.runningApplications(bundleID);
    }
    const std::vector<AppInstance>& listing = passListing();
    std::vector<AppInstance> matching;
    std::copy_if(listing.begin(), listing.end(), std::back_inserter(matching),
                 [&](const AppInstance& instance) { return instance.bundleID == bundleID; });
    return matching;
}

std::vector<AppInstance>& SystemAppHiding::passListing() {
    if (!pass_->listing) {
        pass_->listing = workspace_.runningApplications();
    }
    return *pass_->listing;
}

std::vector<std::uint64_t> SystemAppHiding::stackingOrder() {
    if (!pass_) {
        return workspace_.stackingOrder();
    }
    if (!pass_->stacking) {
        pass_->stacking = workspace_.stackingOrder();
    }
    return *pass_->stacking;
}

std::optional<std::uint64_t> SystemAppHiding::focusedWindow() {
    return pass_ ? workspace_.focusedWindow(passListing()) : workspace_.focusedWindow();
}

// Later calls of the pass see the instance's windows as the requests leave them.
void SystemAppHiding::noteMinimized(const AppInstance& instance) {
    if (!pass_) {
        return;
    }
    for (AppInstance& listed : passListing()) {
        if (listed.bundleID == instance.bundleID && listed.processID == instance.processID) {
            listed.minimizedWindows = listed.windows;
            listed.isHidden = true;
        }
    }
}

void SystemAppHiding::noteRestored(const std::vector<std::uint64_t>& windows) {
    if (!pass_) {
        return;
    }
    for (AppInstance& listed : passListing()) {
        const auto shown = std::erase_if(listed.minimizedWindows,
                                         [&](std::uint64_t w) { return contains(windows, w); });
        listed.isHidden = listed.isHidden && shown == 0;
    }
}

std::vector<HiddenWindow> SystemAppHiding::visibleWindows(
    const std::vector<AppInstance>& instances) const {
    std::vector<HiddenWindow> visible;
    for (const AppInstance& instance : instances) {
        for (std::uint64_t window : instance.windows) {
            if (!contains(instance.minimizedWindows, window)) {
                visible.push_back({window, instance.processID});
            }
        }
    }
    return visible;
}

// A window minimized again after the user showed it is moved to the top of the record, where
// showing it raised it; windows that closed meanwhile are dropped.
void SystemAppHiding::remember(const std::string& bundleID,
                               const std::vector<AppInstance>& instances,
                               std::vector<HiddenWindow> minimized) {
    std::vector<HiddenWindow>& windows = record_.windows[bundleID];
    std::erase_if(windows, [&](const HiddenWindow& w) {
        return !exists(instances, bundleID, w) ||
               std::find(minimized.begin(), minimized.end(), w) != minimized.end();
    });
    windows.insert(windows.end(), minimized.begin(), minimized.end());
}

}  // namespace velvane
