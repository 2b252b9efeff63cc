#include "core/HideEngine.h"

#include <algorithm>

namespace velvane {

namespace {

// One pass of the backend over every application an operation goes through.
class HidingPass {
  public:
    explicit HidingPass(AppHiding& hiding) : hiding_(hiding) { hiding_.beginPass(); }
    HidingPass(const HidingPass&) = delete;
    HidingPass& operator=(const HidingPass&) = delete;
    ~HidingPass() { hiding_.endPass(); }

  private:
    AppHiding& hiding_;
};

}  // namespace

HideEngine::HideEngine(AppHiding& hiding) : hiding_(hiding) {}

void HideEngine::activate(const std::vector<std::string>& targets) {
    targets_ = targets;
    hiddenByUs_.clear();
    previousHidden_.clear();
    isActive_ = true;
    hideVisibleTargets();
    changed();
}

void HideEngine::deactivate() {
    const bool hadRecords = isActive_ || !targets_.empty() || !hiddenByUs_.empty();
    showWhatWasHidden();
    clearRecords();
    isActive_ = false;
    if (hadRecords) {
        changed();
    }
}

bool HideEngine::reapply(const std::string& activatedBundleID) {
    if (!isActive_) {
        return false;
    }
    if (std::find(targets_.begin(), targets_.end(), activatedBundleID) == targets_.end()) {
        return false;
    }
    const HidingPass pass(hiding_);
    if (!hiding_.isRunning(activatedBundleID)) {
        return false;
    }
    hideRecordedFirst({activatedBundleID});
    changed();
    return true;
}

void HideEngine::reveal(const std::string& bundleID) {
    std::erase(targets_, bundleID);
    hiddenByUs_.erase(bundleID);
    previousHidden_.erase(bundleID);
    hiding_.unhide(bundleID);
    changed();
}

HideEngineRecord HideEngine::record() const {
    return {isActive_, targets_, hiddenByUs_, previousHidden_};
}

void HideEngine::resume(const HideEngineRecord& record) {
    isActive_ = record.isActive;
    targets_ = record.targets;
    hiddenByUs_ = record.hiddenByUs;
    previousHidden_ = record.previousHidden;
    changed();
}

void HideEngine::reapplyAll() {
    if (!isActive_) {
        return;
    }
    const HidingPass pass(hiding_);
    std::vector<std::string> visible;
    std::set<std::string> visited;
    for (const std::string& bundleID : targets_) {
        if (visited.insert(bundleID).second && hiding_.isRunning(bundleID) &&
            hiding_.isHidden(bundleID) == false) {
            visible.push_back(bundleID);
        }
    }
    if (!visible.empty()) {
        hideRecordedFirst(visible);
        changed();
    }
}

void HideEngine::hideVisibleTargets() {
    const HidingPass pass(hiding_);
    if (!hiding_.canSee()) {
        takeUnseenTargetsForVisible();
        return;
    }
    std::vector<std::string> visible;
    std::set<std::string> visited;
    for (const std::string& bundleID : targets_) {
        // A second pass over the same application would find it hidden by the first and record
        // it as hidden by the user, so that it would never be shown again.
        if (!visited.insert(bundleID).second || !hiding_.isRunning(bundleID)) {
            continue;
        }
        const bool wasHidden = hiding_.isHidden(bundleID).value_or(false);
        previousHidden_[bundleID] = wasHidden;
        if (!wasHidden) {
            visible.push_back(bundleID);
        }
    }
    hideRecordedFirst(visible);
}

// Nothing can tell whether the targets run or are hidden, so each counts as visible then: what
// reapply hides of it once it can be seen comes back on restore, as the windows of a target that
// was visible would.
void HideEngine::takeUnseenTargetsForVisible() {
    for (const std::string& bundleID : targets_) {
        previousHidden_[bundleID] = false;
        hiddenByUs_.insert(bundleID);
    }
}

// A crash between the record and the requests leaves a record of windows that are still on
// screen, which a later run hides again; the other way round it would leave hidden windows
// that no record names.
void HideEngine::hideRecordedFirst(const std::vector<std::string>& bundleIDs) {
    if (bundleIDs.empty()) {
        return;
    }
    for (const std::string& bundleID : bundleIDs) {
        hiding_.willHide(bundleID);
        hiddenByUs_.insert(bundleID);
    }
    changed();
    for (const std::string& bundleID : bundleIDs) {
        hiding_.hide(bundleID);
    }
}

void HideEngine::showWhatWasHidden() {
    const HidingPass pass(hiding_);
    for (const std::string& bundleID : hiddenByUs_) {
        const auto previous = previousHidden_.find(bundleID);
        if (previous != previousHidden_.end() && !previous->second) {
            hiding_.unhide(bundleID);
        }
    }
}

void HideEngine::changed() const {
    if (onChange) {
        onChange();
    }
}

void HideEngine::clearRecords() {
    hiddenByUs_.clear();
    previousHidden_.clear();
    targets_.clear();
}

}  // namespace velvane
