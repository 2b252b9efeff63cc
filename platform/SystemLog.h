#pragma once

#include <string_view>

namespace velvane {

// The system log: one line per message.
class SystemLog {
  public:
    virtual ~SystemLog() = default;

    virtual void write(std::string_view line) = 0;
};

}  // namespace velvane
