#include "tests/support/harness/SuitePipeWire.h"

#include <exception>
#include <memory>

namespace velvane::testing {

namespace {

struct SuiteState {
    std::unique_ptr<PipeWireHarness> harness;
    std::string skipReason;
    std::string startError;
};

SuiteState& state() {
    static SuiteState suite;
    return suite;
}

}  // namespace

void SuitePipeWire::start(const std::optional<std::string>& missingPiece) {
    SuiteState& suite = state();
    suite = {};
    if (const auto missing = PipeWireHarness::missingProgram()) {
        suite.skipReason = *missing + " is not installed";
        return;
    }
    if (missingPiece) {
        suite.skipReason = *missingPiece + " is not installed";
        return;
    }
    try {
        suite.harness = std::make_unique<PipeWireHarness>();
    } catch (const std::exception& error) {
        suite.startError = error.what();
    }
}

void SuitePipeWire::stop() {
    state().harness.reset();
}

const std::string& SuitePipeWire::skipReason() {
    return state().skipReason;
}

const std::string& SuitePipeWire::startError() {
    return state().startError;
}

PipeWireHarness* SuitePipeWire::harness() {
    return state().harness.get();
}

}  // namespace velvane::testing
