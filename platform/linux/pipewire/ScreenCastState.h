#pragma once

#include <cstdint>

namespace velvane {

// What the screen-cast watcher knows of PipeWire, as its loop thread last saw it.
enum class ScreenCastState : std::uint8_t {
    // The first connection has not been tried yet.
    connecting,
    // No daemon answers, or the connection was lost; retrying.
    unreachable,
    // Connected, and no node produces a screen cast.
    idle,
    // Connected, and at least one node produces a screen cast.
    casting,
};

}  // namespace velvane
