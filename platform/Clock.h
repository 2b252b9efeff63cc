#pragma once

#include <chrono>

namespace velvane {

// Every reading of the time goes through a clock, so that tests can drive it by hand.
class Clock {
  public:
    virtual ~Clock() = default;

    // Seconds on a clock that never goes back; only differences mean anything.
    virtual double monotonicSeconds() const = 0;
    // The calendar time, for what is shown or named after the date.
    virtual std::chrono::system_clock::time_point wallClock() const = 0;
};

}  // namespace velvane
