#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace velvane {

// A connection of its own to the X display named by $DISPLAY, with the EWMH atoms and the few
// others the workspace needs. A connection that failed or was lost stays an object and answers
// every read with nothing.
class X11Connection {
  public:
    X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;
    ~X11Connection();

    bool isUsable() const;
    // $DISPLAY as it was when the connection was made; empty when it was unset.
    const std::string& displayName() const { return displayName_; }
    xcb_connection_t* raw() const { return connection_; }
    xcb_ewmh_connection_t& ewmh() { return ewmh_; }
    const xcb_ewmh_connection_t& ewmh() const { return ewmh_; }
    int screenNumber() const { return screenNumber_; }
    xcb_window_t root() const { return root_; }
    int fileDescriptor() const;

    xcb_atom_t wmState() const { return wmState_; }
    xcb_atom_t wmChangeState() const { return wmChangeState_; }
    xcb_atom_t gtkApplicationId() const { return gtkApplicationId_; }

    // A WINDOW-list property of the root (_NET_CLIENT_LIST, _NET_CLIENT_LIST_STACKING); empty
    // when it is unset or cannot be read.
    std::vector<xcb_window_t> rootWindowList(xcb_atom_t property) const;
    // _NET_ACTIVE_WINDOW; none when it is unset, None or unreadable.
    std::optional<xcb_window_t> activeWindow() const;

    // Sends a client message about `window` to the root window, as the EWMH and ICCCM prescribe
    // for requests to the window manager.
    void sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t data0) const;
    void flush() const;

  private:
    bool initialiseAtoms();
    xcb_atom_t intern(const char* name) const;

    std::string displayName_;
    xcb_connection_t* connection_ = nullptr;
    int screenNumber_ = 0;
    xcb_window_t root_ = XCB_NONE;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
    xcb_atom_t wmState_ = XCB_NONE;
    xcb_atom_t wmChangeState_ = XCB_NONE;
    xcb_atom_t gtkApplicationId_ = XCB_NONE;
};

}  // namespace velvane
