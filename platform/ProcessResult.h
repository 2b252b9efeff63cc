#pragma once

#include <optional>
#include <string>

namespace velvane {

// What a finished child process left behind.
struct ProcessResult {
    bool launched = false;
    // The child outlived the time limit and was ended; its output is dropped.
    bool timedOut = false;
    // The exit code, when the child exited normally.
    std::optional<int> exitStatus = std::nullopt;
    // Everything the child wrote to its standard output, as bytes.
    std::string standardOutput = {};
    // The beginning of what it wrote to its standard error, as bytes.
    std::string standardError = {};

    bool operator==(const ProcessResult&) const = default;
};

}  // namespace velvane
