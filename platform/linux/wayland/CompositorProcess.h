#pragma once

#include <cstdint>
#include <string>

// Names one run of a compositor by its process, so that a record of window handles can tell
// whether the compositor that gave them out still runs.
namespace velvane::CompositorProcess {

// "NAME PID START": the process ID and the time the process started, in clock ticks after boot,
// which a later process given the same ID cannot share. Empty when the process is unknown.
std::string describe(const std::string& name, std::int64_t processID);

// The process at the other end of a Unix socket; 0 when it cannot be told.
std::int64_t peerOf(int socket);

}  // namespace velvane::CompositorProcess
