#pragma once

#include "platform/ScreenWatcherQuery.h"

namespace velvane::testing {

// The system's screen-watcher query, answering what the test set.
class ScriptedScreenWatcher : public ScreenWatcherQuery {
  public:
    bool isPresent() override { return present_; }
    void setPresent(bool present) { present_ = present; }

  private:
    bool present_ = false;
};

}  // namespace velvane::testing
