#pragma once

#include <string>
#include <vector>

#include "platform/SystemLog.h"

namespace velvane::testing {

// A system log that keeps every line written to it, in order.
class RecordingSystemLog : public SystemLog {
  public:
    void write(std::string_view line) override { lines_.emplace_back(line); }

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace velvane::testing
