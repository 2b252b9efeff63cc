#pragma once

#include "platform/SystemInfo.h"

namespace velvane::testing {

// A system whose level the test chooses.
class FixedSystemInfo : public SystemInfo {
  public:
    explicit FixedSystemInfo(int level) : level_(level) {}
    int systemMajorVersion() override { return level_; }
    void setLevel(int level) { level_ = level; }

  private:
    int level_;
};

}  // namespace velvane::testing
