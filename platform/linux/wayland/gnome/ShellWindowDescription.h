#pragma once

#include <QVariantMap>
#include <optional>

#include "platform/linux/wayland/CompositorWindow.h"

namespace velvane::ShellWindowDescription {

// The window one entry of the extension's ListWindows describes: its id, the window tracker's
// application ("x.desktop", or "window:N" when no desktop entry matches), WM_CLASS (a Wayland
// window's app_id in both parts), process, the GTK and sandbox application IDs, minimized,
// normal, the window it is transient for and its title. None when the entry names no window.
std::optional<CompositorWindow> parse(const QVariantMap& description);

}  // namespace velvane::ShellWindowDescription
