#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/AppHiding.h"
#include "core/HideEngineRecord.h"

namespace velvane {

// Privacy mode: hides the private applications that are visible, hides again those that show up
// while it is on, and on restore shows only what it hid itself.
class HideEngine {
  public:
    explicit HideEngine(AppHiding& hiding);

    bool isActive() const { return isActive_; }

    // Called after every operation that may have changed the records, and before hiding
    // anything, once the records name what is about to be hidden: a record kept at each call
    // can always undo what was done.
    std::function<void()> onChange;

    void activate(const std::vector<std::string>& targets);
    void deactivate();
    // Hides a launched or activated application again if it is a current target; true when it
    // did.
    bool reapply(const std::string& activatedBundleID);
    // Shows one application and stops hiding it until the next activation.
    void reveal(const std::string& bundleID);

    HideEngineRecord record() const;
    // Takes over the records an earlier run left, without asking the backend anything.
    void resume(const HideEngineRecord& record);
    // While active: hides again, as reapply does, every target that has something on screen,
    // as after resuming the records of a run that ended before it had hidden everything.
    void reapplyAll();

  private:
    // Each in one pass of the backend.
    void hideVisibleTargets();
    void takeUnseenTargetsForVisible();
    // Records `bundleIDs` as hidden by the engine, tells onChange, then hides them.
    void hideRecordedFirst(const std::vector<std::string>& bundleIDs);
    void showWhatWasHidden();
    void clearRecords();
    void changed() const;

    AppHiding& hiding_;
    bool isActive_ = false;
    std::vector<std::string> targets_;
    std::set<std::string> hiddenByUs_;
    // Whether each target that was running at activation was already hidden then.
    std::map<std::string, bool> previousHidden_;
};

}  // namespace velvane
