#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/wayland/sway/SwayPlace.h"

namespace velvane {

// The sway commands that hide, show and focus one window, by its container id, and the reading
// of sway's answer to them.
namespace SwayCommands {

std::string hide(std::uint64_t window);
// Shows a window from the scratchpad on the workspace it was on, tiled again unless it floated
// before it was hidden. sway takes a workspace name in double quotes without escapes, so a
// window whose workspace's name holds a double quote shows on the focused workspace.
std::string restore(std::uint64_t window, const SwayPlace& place);
std::string focus(std::uint64_t window);
// Commands run one after the other.
std::string chain(std::string_view first, std::string_view second);

// The first error sway reports in its answer to run_command, for the system log; none when
// every command succeeded.
std::optional<std::string> firstError(std::string_view reply);

}  // namespace SwayCommands

}  // namespace velvane
