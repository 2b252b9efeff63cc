#include "core/HideEngine.h"

#include <algorithm>

namespace velvane {

HideEngine::HideEngine(AppHiding& hiding) : hiding_(hiding) {}

void HideEngine::activate(const std::vector<std::string>& targets) {
    targets_ = targets;
    hiddenByUs_.clear();
    previousHidden_.clear();
    isActive_ = true;
    for (const std::string& bundleID : targets) {
        if (!hiding_.isRunning(bundleID)) {
            continue;
        }
        const bool wasHidden = hiding_.isHidden(bundleID).value_or(false);
        previousHidden_[bundleID] = wasHidden;
        if (!wasHidden) {
            hiding_.hide(bundleID);
            hiddenByUs_.insert(bundleID);
        }
    }
}

void HideEngine::deactivate() {
    for (const std::string& bundleID : hiddenByUs_) {
        const auto previous = previousHidden_.find(bundleID);
        if (previous != previousHidden_.end() && !previous->second) {
            hiding_.unhide(bundleID);
        }
    }
    clearRecords();
    isActive_ = false;
}

bool HideEngine::reapply(const std::string& activatedBundleID) {
    if (!isActive_) {
        return false;
    }
    if (std::find(targets_.begin(), targets_.end(), activatedBundleID) == targets_.end()) {
        return false;
    }
    if (!hiding_.isRunning(activatedBundleID)) {
        return false;
    }
    hiding_.hide(activatedBundleID);
    hiddenByUs_.insert(activatedBundleID);
    return true;
}

void HideEngine::reveal(const std::string& bundleID) {
    std::erase(targets_, bundleID);
    hiddenByUs_.erase(bundleID);
    previousHidden_.erase(bundleID);
    hiding_.unhide(bundleID);
}

void HideEngine::clearRecords() {
    hiddenByUs_.clear();
    previousHidden_.clear();
    targets_.clear();
}

}  // namespace velvane
