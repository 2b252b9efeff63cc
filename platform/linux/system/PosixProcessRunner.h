#pragma once

#include <chrono>
#include <cstddef>

#include "platform/ProcessRunner.h"

namespace velvane {

// Starts programs directly with posix_spawn, in this process's environment: no shell, standard
// input on /dev/null, no other descriptor of this process passed on, each child leading a
// process group of its own. Standard output and the beginning of standard error are collected
// while the child runs and returned once it has ended; a child that outlives the time limit is
// ended together with everything in its process group, and its output dropped. Only the runner's
// own child is waited for, so it is safe next to Qt's child handling.
//
// posix_spawn rather than QProcess, which in Qt 6.4 passes this process's open descriptors and
// ignored signals on to the child: closing and resetting them came with Qt 6.6.
class PosixProcessRunner : public ProcessRunner {
  public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{5000};
    // How long an ended child may take to exit after SIGTERM before it gets SIGKILL.
    static constexpr std::chrono::milliseconds terminationGrace{250};
    // A child that prints more than this is ended as well, with no exit status and no output.
    static constexpr std::size_t maximumOutputSize = 16 * 1024 * 1024;
    // What a child writes to its standard error past this is dropped.
    static constexpr std::size_t maximumErrorSize = 64 * 1024;

    explicit PosixProcessRunner(std::chrono::milliseconds timeLimit = defaultTimeLimit);

    // Not launched when `executable` is not an absolute path or cannot be started.
    ProcessResult run(const std::string& executable,
                      const std::vector<std::string>& arguments) override;

  private:
    std::chrono::milliseconds timeLimit_;
};

}  // namespace velvane
