#pragma once

#include <string>
#include <vector>

#include "platform/ProcessResult.h"

namespace velvane {

// Runs a program by absolute path with fixed arguments and no shell, and waits, within a time
// limit, for it to end.
class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;

    virtual ProcessResult run(const std::string& executable,
                              const std::vector<std::string>& arguments) = 0;
};

}  // namespace velvane
