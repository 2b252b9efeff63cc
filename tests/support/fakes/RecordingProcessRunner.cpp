#include "tests/support/fakes/RecordingProcessRunner.h"

#include <utility>

namespace velvane::testing {

void RecordingProcessRunner::answer(const CommandLine& commandLine, ProcessResult result) {
    answers_[commandLine] = std::move(result);
}

void RecordingProcessRunner::answer(const CommandLine& commandLine, std::string standardOutput) {
    answer(commandLine,
           ProcessResult{
               .launched = true, .exitStatus = 0, .standardOutput = std::move(standardOutput)});
}

ProcessResult RecordingProcessRunner::run(const std::string& executable,
                                          const std::vector<std::string>& arguments) {
    CommandLine commandLine{executable};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    calls_.push_back(commandLine);
    const auto scripted = answers_.find(commandLine);
    if (scripted != answers_.end()) {
        return scripted->second;
    }
    return {.launched = true, .exitStatus = 0};
}

}  // namespace velvane::testing
