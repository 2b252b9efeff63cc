#include "tests/support/harness/PulseModule.h"

namespace velvane::testing {

PulseModule::PulseModule(const PipeWireHarness& harness, const std::vector<std::string>& arguments)
    : harness_(harness) {
    std::vector<std::string> command{"pactl", "load-module"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    index_ = harness_.runOrThrow(command);
    while (!index_.empty() && (index_.back() == '\n' || index_.back() == ' ')) {
        index_.pop_back();
    }
}

PulseModule::~PulseModule() {
    harness_.run({"pactl", "unload-module", index_});
}

}  // namespace velvane::testing
