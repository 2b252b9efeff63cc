#pragma once

#include "Velvane/privacy/ScreenWatcherPresence.h"

namespace velvane::testing {

// A screen watcher whose presence the test sets.
class ScriptedScreenWatcher : public ScreenWatcherPresence {
  public:
    bool isPresent() override { return present_; }
    void setPresent(bool present) { present_ = present; }

  private:
    bool present_ = false;
};

}  // namespace velvane::testing
