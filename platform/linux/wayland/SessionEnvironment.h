#pragma once

#include <optional>
#include <string>

#include "platform/linux/wayland/WorkspaceDoor.h"

namespace velvane {

// What the environment says of the graphical session Velvane runs in.
struct SessionEnvironment {
    // XDG_SESSION_TYPE: "x11", "wayland", "tty"...
    std::optional<std::string> sessionType = std::nullopt;
    // XDG_CURRENT_DESKTOP: desktop names separated by colons.
    std::optional<std::string> currentDesktop = std::nullopt;
    std::optional<std::string> waylandDisplay = std::nullopt;
    std::optional<std::string> swaySocket = std::nullopt;
    std::optional<std::string> x11Display = std::nullopt;

    // Read from this process's environment; empty variables count as unset.
    static SessionEnvironment current();

    // A Wayland session: XDG_SESSION_TYPE says so or, where it names neither Wayland nor X11, a
    // Wayland display is named.
    bool isWayland() const;
    // The door to the windows of this session: the compositor's own on Wayland (from the
    // desktop named first that has one, then sway's socket, then the wlroots protocol), the X
    // server's on X11.
    WorkspaceDoor workspaceDoor() const;
    // Whether Velvane can tell where the pointer is on the whole screen; a Wayland compositor
    // shows it to a client only over that client's own windows.
    bool knowsPointerPosition() const { return !isWayland(); }
};

}  // namespace velvane
