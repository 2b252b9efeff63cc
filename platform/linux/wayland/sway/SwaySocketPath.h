#pragma once

#include <string>

// Where sway's IPC socket is now. sway names it after its user and process,
// "$XDG_RUNTIME_DIR/sway-ipc.UID.PID.sock", so a sway started again listens at another path than
// the one a process started under the earlier sway was given in $SWAYSOCK.
namespace velvane::SwaySocketPath {

// `given` while a socket is there; otherwise the newest socket of the same folder and user whose
// sway still runs; `given` when there is none (or it is not named by sway's pattern).
std::string locate(const std::string& given);

}  // namespace velvane::SwaySocketPath
