#pragma once

#include "platform/Clock.h"

namespace velvane::testing {

// A clock that moves only when the test advances it.
class VirtualClock : public Clock {
  public:
    double monotonicSeconds() const override { return seconds_; }
    std::chrono::system_clock::time_point wallClock() const override;

    void advance(double seconds) { seconds_ += seconds; }
    void setWallClockOrigin(std::chrono::system_clock::time_point origin) { origin_ = origin; }

  private:
    double seconds_ = 0;
    std::chrono::system_clock::time_point origin_{};
};

}  // namespace velvane::testing
