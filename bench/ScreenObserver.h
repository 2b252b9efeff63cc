#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11WindowInfo.h"

namespace velvane::bench {

// The benchmark's own connection to the X display in $DISPLAY. It hears every window that is
// taken away from the root (as a tray takes in an icon, or the window manager frames a window)
// and every button press on the display, whoever receives it, and reads back windows and their
// pixels.
class ScreenObserver {
  public:
    using Window = std::uint32_t;
    using Clock = std::chrono::steady_clock;

    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Throws std::runtime_error when the display cannot be reached or lacks XInput 2.2.
    ScreenObserver();
    ScreenObserver(const ScreenObserver&) = delete;
    ScreenObserver& operator=(const ScreenObserver&) = delete;

    // Paints the root in one colour (a pixel value of the default 24-bit visual), so that a
    // window that has not drawn itself yet shows that colour.
    void fillRoot(std::uint32_t pixel);

    std::vector<Window> clientList();
    // _NET_WM_PID.
    std::optional<pid_t> processOf(Window window);
    // The instance part of WM_CLASS.
    std::string instanceOf(Window window);
    // Mapped, and so are all its ancestors.
    bool isViewable(Window window);
    bool isInside(Window window, Window ancestor);
    // On the screen, in root coordinates.
    std::optional<Area> areaOf(Window window);
    // Drawn: less than half of its pixels have the root's colour, and not all of them are
    // one colour.
    bool showsDrawnContent(Window window, std::uint32_t rootPixel);

    // Forgets what happened so far.
    void forgetEvents();
    // Windows taken away from the root since the last call.
    std::vector<Window> takeReparentedWindows();
    // When the first button press since the last call reached the X server's clients.
    std::optional<Clock::time_point> takeButtonPress();
    // Returns when the display reports something or after `timeLimit`.
    void waitForEvents(std::chrono::milliseconds timeLimit);

  private:
    void selectEvents();
    void readEvents();
    std::optional<X11WindowInfo> infoOf(Window window) const;

    X11Connection connection_;
    std::uint8_t inputOpcode_ = 0;
    std::vector<Window> reparented_;
    std::optional<Clock::time_point> buttonPress_;
};

}  // namespace velvane::bench
