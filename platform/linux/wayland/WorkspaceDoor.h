#pragma once

namespace velvane {

// The way a session lets Velvane see and minimize other applications' windows.
enum class WorkspaceDoor {
    // The X server's own window list (an X11 session).
    x11,
    // A KWin script (KDE Plasma on Wayland).
    kwin,
    // Velvane's GNOME Shell extension (GNOME on Wayland).
    gnomeShell,
    // sway's IPC socket.
    sway,
    // The wlroots foreign-toplevel protocol (labwc, Hyprland, river, Wayfire and the like).
    wlroots,
    // No display at all.
    none,
};

}  // namespace velvane
