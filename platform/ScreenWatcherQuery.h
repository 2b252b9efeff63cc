#pragma once

namespace velvane {

// Whether something captures the screen right now. Asked on the GUI thread every three seconds
// and before a re-hide notice, so an implementation answers from what it already knows and
// never waits for the system.
class ScreenWatcherQuery {
  public:
    virtual ~ScreenWatcherQuery() = default;

    // True while something captures the screen; false when nothing does or nobody can tell.
    virtual bool isPresent() = 0;
};

}  // namespace velvane
