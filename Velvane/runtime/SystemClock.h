#pragma once

#include "platform/Clock.h"

namespace velvane {

class SystemClock : public Clock {
  public:
    double monotonicSeconds() const override;
    std::chrono::system_clock::time_point wallClock() const override;
};

}  // namespace velvane
