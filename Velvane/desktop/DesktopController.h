#pragma once

#include "Velvane/desktop/DesktopContext.h"

// Hides and shows the desktop icons through the desktop environment's own setting.
namespace velvane::DesktopController {

// Whether the desktop draws no icons, read from the setting anew on every call. Desktops
// without a known setting never count as hidden.
bool iconsHidden(const DesktopContext& context);

// Writes the setting, then runs the desktop's restart command if it has one, whatever the
// current state. Hiding first keeps the setting's value unless the icons are hidden already, so
// that showing them puts that value back. Does nothing on desktops without a known setting.
void setIconsHidden(bool hidden, const DesktopContext& context);

}  // namespace velvane::DesktopController
