#pragma once

#include "platform/SystemLog.h"

namespace velvane {

// Writes each message as one line to standard error and, through syslog(3), to the journal or
// system logger where one runs.
class JournalSystemLog : public SystemLog {
  public:
    // Line breaks inside `line` become spaces, so that a message is always one line.
    void write(std::string_view line) override;
};

}  // namespace velvane
