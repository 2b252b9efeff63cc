#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/wayland/CompositorWindow.h"

namespace velvane {

// A compositor's door to its windows: what a Wayland workspace backend (a KWin script, a GNOME
// Shell extension, sway's IPC, the wlroots foreign-toplevel protocol) offers. Every call is made
// on the GUI thread and never waits on the compositor for long: a backend that learns about
// windows by events answers from its latest view.
class CompositorWindows {
  public:
    using ChangeHandler = std::function<void()>;

    virtual ~CompositorWindows() = default;

    // Whether the backend reaches its compositor now (the script is loaded, the extension
    // answers, the socket is open).
    virtual bool available() = 0;
    // Every top-level window, from the bottom of the stack to the top (in the order of their
    // creation where the compositor tells no stacking).
    virtual std::vector<CompositorWindow> windows() = 0;
    // The window that has the keyboard focus; none when no window of the list has it.
    virtual std::optional<std::uint64_t> activeWindow() = 0;

    // Requests only: a window that no longer exists is passed over.
    virtual void minimize(std::uint64_t window) = 0;
    // The same for several windows, in as few requests as the compositor takes.
    virtual void minimizeAll(const std::vector<std::uint64_t>& windows) {
        for (std::uint64_t window : windows) {
            minimize(window);
        }
    }
    // Shows the minimized window again, without giving it the focus where the compositor allows.
    virtual void unminimize(std::uint64_t window) = 0;
    // Shows the window if minimized, raises it and gives it the focus.
    virtual void activate(std::uint64_t window) = 0;

    // The handler runs on the GUI thread after windows appear or go, or the focus moves.
    virtual void setChangeHandler(ChangeHandler handler) = 0;
    // The name of the compositor's display (WAYLAND_DISPLAY); empty when it has none.
    virtual std::string displayName() = 0;
    // Names this run of the compositor, whose window handles mean nothing to the next run (see
    // CompositorProcess::describe); empty while it cannot be told.
    virtual std::string instanceName() = 0;
};

}  // namespace velvane
