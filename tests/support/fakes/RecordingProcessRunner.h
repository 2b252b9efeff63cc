#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace velvane::testing {

// A process runner that starts nothing. Each call is recorded as its command line (the
// executable followed by the arguments), and answered with what the test scripted for that
// command line, or else with a child that exited 0 and printed nothing.
class RecordingProcessRunner : public ProcessRunner {
  public:
    using CommandLine = std::vector<std::string>;

    // Every later run of `commandLine` returns `result`, until answered otherwise.
    void answer(const CommandLine& commandLine, ProcessResult result);
    // Every later run of `commandLine` exits 0 after printing `standardOutput`.
    void answer(const CommandLine& commandLine, std::string standardOutput);

    const std::vector<CommandLine>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    ProcessResult run(const std::string& executable,
                      const std::vector<std::string>& arguments) override;

  private:
    std::map<CommandLine, ProcessResult> answers_;
    std::vector<CommandLine> calls_;
};

}  // namespace velvane::testing
