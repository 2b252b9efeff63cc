#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace velvane::testing {

// The test's own connection to the X display in $DISPLAY: reads back what the window manager
// did, and acts as a user or another client would.
class XDisplayProbe {
  public:
    using Window = std::uint32_t;

    // Throws std::runtime_error when the display cannot be reached.
    XDisplayProbe();
    XDisplayProbe(const XDisplayProbe&) = delete;
    XDisplayProbe& operator=(const XDisplayProbe&) = delete;
    ~XDisplayProbe();

    // The window manager has announced itself (_NET_SUPPORTING_WM_CHECK on the root and on its
    // check window).
    bool windowManagerReady();
    std::vector<Window> clientList();
    std::optional<Window> activeWindow();
    // WM_STATE is IconicState.
    bool isIconic(Window window);
    // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
    bool hasHiddenState(Window window);
    bool isListed(Window window);

    // A plain top-level window of the probe's own, unmapped.
    Window createWindow();
    // Unmaps the window if it is mapped, then maps it again.
    void remap(Window window);
    void destroyWindow(Window window);

    // Minimizes a window the way a taskbar does (WM_CHANGE_STATE to IconicState).
    void iconify(Window window);
    // Activates a window the way a pager does (_NET_ACTIVE_WINDOW, source 2).
    void activate(Window window);
    // Asks the window manager to close a window, as a taskbar's close button does
    // (_NET_CLOSE_WINDOW, source 2).
    void close(Window window);
    // Overwrites a WINDOW list on the root, as a misbehaving client could.
    void setRootWindows(const std::string& property, const std::vector<Window>& windows);

  private:
    std::uint32_t atom(const std::string& name);
    std::vector<std::uint32_t> property(Window window, const std::string& name, std::uint32_t type);
    void sendToRoot(Window window, const std::string& type, std::uint32_t data0,
                    std::uint32_t data1);
    void sync();

    xcb_connection_t* connection_ = nullptr;
    Window root_ = 0;
};

}  // namespace velvane::testing
