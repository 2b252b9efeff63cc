#pragma once

#include <string>
#include <vector>

#include "tests/support/harness/PipeWireHarness.h"

namespace velvane::testing {

// A module of the harness's pulse server (module-null-sink, module-pipe-source, ...), loaded
// for as long as the object lives.
class PulseModule {
  public:
    // `arguments`: the module's name, then its settings. Throws std::runtime_error when the
    // server refuses it.
    PulseModule(const PipeWireHarness& harness, const std::vector<std::string>& arguments);
    PulseModule(const PulseModule&) = delete;
    PulseModule& operator=(const PulseModule&) = delete;
    ~PulseModule();

    const std::string& index() const { return index_; }

  private:
    const PipeWireHarness& harness_;
    std::string index_;
};

}  // namespace velvane::testing
