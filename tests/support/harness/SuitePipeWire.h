#pragma once

#include <optional>
#include <string>

#include "tests/support/harness/PipeWireHarness.h"

namespace velvane::testing {

// One PipeWire for every test of a suite, started by the suite's SetUpTestSuite and ended by
// its TearDownTestSuite: a test program keeps its connection to the first server it reaches.
class SuitePipeWire {
  public:
    // Starts the harness unless one of its programs is missing, or `missingPiece` names
    // something else the suite needs that this machine lacks.
    static void start(const std::optional<std::string>& missingPiece = std::nullopt);
    static void stop();

    // Why the suite's tests cannot run on this machine; empty when they can.
    static const std::string& skipReason();
    // Why the harness did not come up; empty when it did or was not started.
    static const std::string& startError();
    // The running harness; none when it is not running.
    static PipeWireHarness* harness();
};

}  // namespace velvane::testing
