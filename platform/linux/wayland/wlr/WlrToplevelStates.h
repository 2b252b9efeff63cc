#pragma once

#include <cstddef>
#include <cstdint>

namespace velvane {

// What a foreign toplevel's state event says of it.
struct WlrToplevelStates {
    bool minimized = false;
    bool activated = false;

    // From the event's array of 32-bit state values; values it does not know are passed over.
    static WlrToplevelStates fromValues(const void* data, std::size_t size);

    bool operator==(const WlrToplevelStates&) const = default;
};

}  // namespace velvane
