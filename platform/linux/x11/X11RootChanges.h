#pragma once

namespace velvane {

// Which of the root window's properties that the workspace follows have changed.
struct X11RootChanges {
    bool clientList = false;
    bool activeWindow = false;

    bool any() const { return clientList || activeWindow; }
    bool operator==(const X11RootChanges&) const = default;
};

}  // namespace velvane
