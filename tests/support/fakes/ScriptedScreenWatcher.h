#pragma once

#include "Velvane/privacy/ScreenWatcherPresence.h"
#include "platform/ScreenWatcherQuery.h"

namespace velvane::testing {

// A screen watcher whose presence the test sets; it stands for the system's query as well as
// for the application's watcher.
class ScriptedScreenWatcher : public ScreenWatcherPresence, public ScreenWatcherQuery {
  public:
    bool isPresent() override { return present_; }
    void setPresent(bool present) { present_ = present; }

  private:
    bool present_ = false;
};

}  // namespace velvane::testing
