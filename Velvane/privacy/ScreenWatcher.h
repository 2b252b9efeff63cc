#pragma once

#include "Velvane/privacy/ScreenWatcherPresence.h"
#include "platform/ScreenWatcherQuery.h"

namespace velvane {

// Whether something captures the screen, as the system tells; never, where the system offers
// no such signal.
class ScreenWatcher : public ScreenWatcherPresence {
  public:
    // None when the system has no screen-capture signal.
    explicit ScreenWatcher(ScreenWatcherQuery* query) : query_(query) {}

    bool isPresent() override { return query_ != nullptr && query_->isPresent(); }

  private:
    ScreenWatcherQuery* query_;
};

}  // namespace velvane
