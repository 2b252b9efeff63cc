#include "platform/linux/x11/X11ClientListing.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velvane {

namespace {

// Transient chains longer than this are taken for loops.
constexpr int kMaximumTransientDepth = 8;

bool contains(const std::vector<std::uint32_t>& atoms, xcb_atom_t atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

}  // namespace

X11ClientListing::X11ClientListing(const X11Connection& connection,
                                   const ApplicationIdResolver& resolver)
    : connection_(connection), reader_(connection), resolver_(resolver) {
    for (auto& info : reader_.read(connection.rootWindowList(connection.ewmh()._NET_CLIENT_LIST))) {
        clients_.push_back(std::move(info));
    }
    for (const auto& info : clients_) {
        known_.emplace(info.window, &info);
    }
}

std::optional<X11WindowOwner> X11ClientListing::owner(const X11WindowInfo& window, int depth) {
    if (!window.wmClass) {
        return std::nullopt;
    }
    if (const X11WindowInfo* parent = transientParent(window);
        parent != nullptr && depth < kMaximumTransientDepth) {
        if (auto parentOwner = owner(*parent, depth + 1)) {
            if (window.processID != 0) {
                parentOwner->processID = window.processID;
            }
            return parentOwner;
        }
    }
    auto identity = resolver_.resolve({window.wmClass, window.processID, window.gtkApplicationID});
    if (!identity) {
        return std::nullopt;
    }
    return X11WindowOwner{std::move(*identity), window.processID};
}

bool X11ClientListing::isIconified(const X11WindowInfo& window) const {
    return window.iconic || contains(window.states, connection_.ewmh()._NET_WM_STATE_HIDDEN);
}

bool X11ClientListing::isNormal(const X11WindowInfo& window) const {
    return window.transientFor == XCB_NONE &&
           !contains(window.states, connection_.ewmh()._NET_WM_STATE_SKIP_TASKBAR) &&
           primaryType(window) == connection_.ewmh()._NET_WM_WINDOW_TYPE_NORMAL;
}

const X11WindowInfo* X11ClientListing::transientParent(const X11WindowInfo& window) {
    if (window.transientFor == XCB_NONE || window.transientFor == connection_.root() ||
        window.transientFor == window.window) {
        return nullptr;
    }
    if (const auto found = known_.find(window.transientFor); found != known_.end()) {
        return found->second;
    }
    auto read = reader_.read({window.transientFor});
    const X11WindowInfo* parent = nullptr;
    if (!read.empty()) {
        others_.push_back(std::move(read.front()));
        parent = &others_.back();
    }
    known_.emplace(window.transientFor, parent);
    return parent;
}

// The first type the window names that the EWMH defines; NORMAL when it names none.
xcb_atom_t X11ClientListing::primaryType(const X11WindowInfo& window) const {
    const xcb_ewmh_connection_t& e = connection_.ewmh();
    const std::array known{e._NET_WM_WINDOW_TYPE_DESKTOP,      e._NET_WM_WINDOW_TYPE_DOCK,
                           e._NET_WM_WINDOW_TYPE_TOOLBAR,      e._NET_WM_WINDOW_TYPE_MENU,
                           e._NET_WM_WINDOW_TYPE_UTILITY,      e._NET_WM_WINDOW_TYPE_SPLASH,
                           e._NET_WM_WINDOW_TYPE_DIALOG,       e._NET_WM_WINDOW_TYPE_DROPDOWN_MENU,
                           e._NET_WM_WINDOW_TYPE_POPUP_MENU,   e._NET_WM_WINDOW_TYPE_TOOLTIP,
                           e._NET_WM_WINDOW_TYPE_NOTIFICATION, e._NET_WM_WINDOW_TYPE_COMBO,
                           e._NET_WM_WINDOW_TYPE_DND,          e._NET_WM_WINDOW_TYPE_NORMAL};
    for (std::uint32_t type : window.windowTypes) {
        if (std::find(known.begin(), known.end(), type) != known.end()) {
            return type;
        }
    }
    return e._NET_WM_WINDOW_TYPE_NORMAL;
}

}  // namespace velvane
