#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/xdg/WindowClassHints.h"

namespace velvane {

// One top-level window as a compositor backend sees it, native Wayland and XWayland alike.
struct CompositorWindow {
    // The backend's handle of the window, unique and stable while the window exists, never 0.
    std::uint64_t id = 0;
    // The desktop-file ID the compositor itself gives the window (KWin's desktopFileName, the
    // GNOME Shell window tracker's application without ".desktop"); none when it gives none or
    // only a made-up one.
    std::optional<std::string> applicationID;
    // What the window says of its application: a Wayland app_id as both parts of the class,
    // an X11 window's WM_CLASS, its process, its _GTK_APPLICATION_ID.
    WindowClassHints hints;
    bool minimized = false;
    // A normal window: not a dialog, menu, tooltip or panel, not transient, not skipping the
    // taskbar.
    bool normal = true;
    // The window this one is transient for; 0 when it is not transient.
    std::uint64_t transientFor = 0;
    std::string title;

    bool operator==(const CompositorWindow&) const = default;
};

}  // namespace velvane
