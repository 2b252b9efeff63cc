#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/xdg/WindowClass.h"

namespace velvane {

// What the workspace reads of one top-level window.
struct X11WindowInfo {
    std::uint32_t window = 0;
    // None when the window has no WM_CLASS or an empty one.
    std::optional<WindowClass> wmClass;
    // _NET_WM_PID; 0 when the window does not name its process.
    std::int64_t processID = 0;
    // WM_TRANSIENT_FOR; 0 when the window is not transient.
    std::uint32_t transientFor = 0;
    std::vector<std::uint32_t> windowTypes;
    std::vector<std::uint32_t> states;
    // WM_STATE is Iconic.
    bool iconic = false;
    std::optional<std::string> gtkApplicationID;

    bool operator==(const X11WindowInfo&) const = default;
};

}  // namespace velvane
