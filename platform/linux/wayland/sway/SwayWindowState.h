#pragma once

#include <string>

#include "platform/linux/wayland/CompositorWindow.h"

namespace velvane {

// A window of sway's tree, with where sway keeps it.
struct SwayWindowState {
    // Its id is sway's container id; minimized while it is in the scratchpad.
    CompositorWindow window;
    bool floating = false;
    bool focused = false;
    // The name of the workspace it is on; "__i3_scratch" in the scratchpad.
    std::string workspace;

    bool operator==(const SwayWindowState&) const = default;
};

}  // namespace velvane
