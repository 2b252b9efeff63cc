#pragma once

#include <chrono>

namespace velvane {

// How long the GUI thread waits for sway's answer to one request: sway answers within
// milliseconds, and one that takes longer is taken for gone rather than let the interface hang.
inline constexpr std::chrono::milliseconds swayIpcTimeLimit{500};

}  // namespace velvane
