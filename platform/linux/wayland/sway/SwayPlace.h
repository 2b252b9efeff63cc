#pragma once

#include <string>

namespace velvane {

// Where a window was before Velvane moved it to the scratchpad, so that it goes back there.
struct SwayPlace {
    bool floating = false;
    // The workspace's name; empty when the window is to show on the focused workspace.
    std::string workspace;

    bool operator==(const SwayPlace&) const = default;
};

}  // namespace velvane
