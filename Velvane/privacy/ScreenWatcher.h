#pragma once

#include "platform/ScreenWatcherQuery.h"

namespace velvane {

// Whether something captures the screen, as the system tells; never, where the system offers
// no such signal.
class ScreenWatcher {
  public:
    // None when the system has no screen-capture signal.
    explicit ScreenWatcher(ScreenWatcherQuery* query) : query_(query) {}

    bool isPresent() const { return query_ != nullptr && query_->isPresent(); }

  private:
    ScreenWatcherQuery* query_;
};

}  // namespace velvane
