#pragma once

#include <cstdint>

namespace velvane {

// A window that privacy mode minimized, with the process that owned it, so that a window the
// display later gives the same handle is not taken for it.
struct HiddenWindow {
    std::uint64_t window = 0;
    std::int64_t processID = 0;

    bool operator==(const HiddenWindow&) const = default;
};

}  // namespace velvane
