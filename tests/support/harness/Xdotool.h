#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velvane::testing {
class XDisplayProbe;
}

namespace velvane::testing::xdotool {

using Window = std::uint32_t;

// Whether xdotool is installed.
bool installed();

// The windows whose WM_CLASS instance matches the regular expression: all of them, or the mapped
// ones only.
std::vector<Window> windowsOfClass(const std::string& pattern);
std::vector<Window> visibleWindowsOfClass(const std::string& pattern);
// A visible window whose WM_CLASS instance is `instance` and that the window manager lists, as
// soon as there is one within the time limit.
std::optional<Window> waitForManagedWindow(XDisplayProbe& probe, const std::string& instance,
                                           std::chrono::milliseconds timeLimit);
// The window's place on the screen; none when it is gone.
std::optional<QRect> geometry(Window window);
QSize displaySize();

// What a user's tools do to a window: `xdotool windowactivate` (which waits until the window
// is active) and `xdotool windowmap`.
void activateWindow(Window window);
void mapWindow(Window window);

void movePointer(QPoint point);
// Moves the pointer there and clicks the left button.
void clickAt(QPoint point);
// Presses and releases a key by its keysym name ("Escape", "shift+Tab"), sent to whichever
// window has the keyboard.
void pressKey(const std::string& key);

}  // namespace velvane::testing::xdotool
