#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/SystemLog.h"
#include "platform/linux/wayland/CompositorWindows.h"

namespace velvane {

// Where Velvane's KWin script is: next to the program in the build tree, else in the installed
// data folder (../share/velvane/kwin/ beside the program's folder). None when neither has it.
std::optional<std::filesystem::path> findKWinScript();

// KWin's windows over the application's session bus connection, which owns
// app.velvane.Velvane, with the script of findKWinScript() and WAYLAND_DISPLAY as the display's
// name. Needs a Qt application object. Without the script it logs so and sees no window.
std::unique_ptr<CompositorWindows> makeKWinWindows(SystemLog& log);

}  // namespace velvane
