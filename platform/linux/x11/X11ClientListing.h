#pragma once

#include <deque>
#include <map>
#include <optional>

#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11WindowInfo.h"
#include "platform/linux/x11/X11WindowOwner.h"
#include "platform/linux/x11/X11WindowReader.h"
#include "platform/linux/xdg/ApplicationIdResolver.h"

namespace velvane {

// The managed top-level windows as read once, in the order of _NET_CLIENT_LIST, with what the
// workspace needs to know of each. Windows that vanished before they were read are left out.
class X11ClientListing {
  public:
    X11ClientListing(const X11Connection& connection, const ApplicationIdResolver& resolver);

    const std::deque<X11WindowInfo>& clients() const { return clients_; }

    // None for a window without WM_CLASS. A transient window belongs to its owner's
    // application when the owner has one.
    std::optional<X11WindowOwner> owner(const X11WindowInfo& window, int depth = 0);
    // Minimized: WM_STATE Iconic or _NET_WM_STATE_HIDDEN.
    bool isIconified(const X11WindowInfo& window) const;
    // An ordinary window: type NORMAL or none, not transient, not kept off the taskbar.
    bool isNormal(const X11WindowInfo& window) const;

  private:
    const X11WindowInfo* transientParent(const X11WindowInfo& window);
    xcb_atom_t primaryType(const X11WindowInfo& window) const;

    const X11Connection& connection_;
    X11WindowReader reader_;
    const ApplicationIdResolver& resolver_;
    std::deque<X11WindowInfo> clients_;
    // Transient owners that are not in the client list themselves.
    std::deque<X11WindowInfo> others_;
    // Every window read so far; null for one that could not be read.
    std::map<xcb_window_t, const X11WindowInfo*> known_;
};

}  // namespace velvane
