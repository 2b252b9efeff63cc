#pragma once

namespace velvane {

// Whether something is watching the screen right now.
class ScreenWatcherPresence {
  public:
    virtual ~ScreenWatcherPresence() = default;

    virtual bool isPresent() = 0;
};

}  // namespace velvane
