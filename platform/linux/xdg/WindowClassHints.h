#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/xdg/WindowClass.h"

namespace velvane {

// What a window tells of the application it belongs to.
struct WindowClassHints {
    // None when the window has no class or an empty one.
    std::optional<WindowClass> windowClass;
    // 0 when the window does not name its process.
    std::int64_t processID = 0;
    // _GTK_APPLICATION_ID, or another application ID the window states itself.
    std::optional<std::string> gtkApplicationID;
    // The window system gave the class lower-cased (KWin does for XWayland windows), so it is
    // matched against StartupWMClass without regard to case.
    bool classLowerCased = false;
    // The desktop-file ID the window system itself gives the window (GNOME's window tracker,
    // KWin's desktopFileName): one more hint, weaker than a StartupWMClass match.
    std::optional<std::string> windowSystemApplicationID = std::nullopt;

    bool operator==(const WindowClassHints&) const = default;
};

}  // namespace velvane
