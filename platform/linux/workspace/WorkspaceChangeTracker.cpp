/*
 * Finds changes by comparing each listing with what was kept from an earlier one. The start method
 * sets that baseline and reports nothing; afterwards launches() and activation() each replace
 * their own part of it, so a change is reported once. The window sets belong to launches() and the
 * active instance to activation(), which lets the two be called independently.
 */
#include "platform/linux/workspace/WorkspaceChangeTracker.h"

#include <algorithm>

namespace velvane {

void WorkspaceChangeTracker::start(const std::vector<AppInstance>& instances,
                                   std::optional<std::uint64_t> active) {
    knownWindows_.clear();
    for (const auto& instance : instances) {
        knownWindows_[keyOf(instance)].insert(instance.windows.begin(), instance.windows.end());
    }
    noteMinimized(instances);
    activeInstance_.reset();
    if (const auto owner = owning(instances, active)) {
        activeInstance_ = keyOf(*owner);
        lastForeignFocus_ = active;
    }
}

std::vector<AppInstance> WorkspaceChangeTracker::launches(
    const std::vector<AppInstance>& instances) {
    std::map<InstanceKey, std::set<std::uint64_t>> current;
    std::vector<AppInstance> launched;
    for (const auto& instance : instances) {
        const InstanceKey key = keyOf(instance);
        // Indexing makes an entry even for an instance without windows, so it is already known at
        // the next listing. Entries with equal keys gather their windows in one set.
        std::set<std::uint64_t>& windows = current[key];
        windows.insert(instance.windows.begin(), instance.windows.end());
        const auto known = knownWindows_.find(key);
        // Needs both ranges sorted, as sets are. With 1 and 2 known, a listing of 2 and 3 is a
        // launch because of 3; a listing of 2 alone is none, as a closed window does not count.
        const bool opened = known == knownWindows_.end() ||
                            !std::includes(known->second.begin(), known->second.end(),
                                           windows.begin(), windows.end());
        // minimizedWindows_ must still describe the previous listing here, so noteMinimized() runs
        // only after the loop.
        if (opened || showsAgain(instance, minimizedWindows_)) {
            launched.push_back(instance);
        }
    }
    knownWindows_ = std::move(current);
    noteMinimized(instances);
    return launched;
}

bool WorkspaceChangeTracker::showsAgain(const AppInstance& instance,
                                        const std::set<std::uint64_t>& minimized) {
    return std::any_of(instance.windows.begin(), instance.windows.end(), [&](std::uint64_t w) {
        return minimized.contains(w) &&
               std::find(instance.minimizedWindows.begin(), instance.minimizedWindows.end(), w) ==
                   instance.minimizedWindows.end();
    });
}

void WorkspaceChangeTracker::noteMinimized(const std::vector<AppInstance>& instances) {
    minimizedWindows_.clear();
    for (const auto& instance : instances) {
        minimizedWindows_.insert(instance.minimizedWindows.begin(),
                                 instance.minimizedWindows.end());
    }
}

std::optional<AppInstance> WorkspaceChangeTracker::activation(
    const std::vector<AppInstance>& instances, std::optional<std::uint64_t> active) {
    const auto owner = owning(instances, active);
    if (owner) {
        lastForeignFocus_ = active;
    }
    // Without an owner the key is empty and replaces the active instance, so focus going from an
    // instance to no listed window and back reports that instance again.
    const auto key = owner ? std::optional(keyOf(*owner)) : std::nullopt;
    // Moving between two windows of one instance reports nothing, though lastForeignFocus_ has
    // already followed the move.
    if (key == activeInstance_) {
        return std::nullopt;
    }
    activeInstance_ = key;
    return owner;
}

std::optional<std::uint64_t> WorkspaceChangeTracker::lastForeignFocus(
    const std::vector<AppInstance>& instances) const {
    if (lastForeignFocus_ && owning(instances, lastForeignFocus_)) {
        return lastForeignFocus_;
    }
    return std::nullopt;
}

std::optional<AppInstance> WorkspaceChangeTracker::owning(const std::vector<AppInstance>& instances,
                                                          std::optional<std::uint64_t> window) {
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

WorkspaceChangeTracker::InstanceKey WorkspaceChangeTracker::keyOf(const AppInstance& instance) {
    return {instance.bundleID, instance.processID};
}

}  // namespace velvane
