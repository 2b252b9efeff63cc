#include "platform/linux/x11/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/x11/X11PropertyReply.h"

namespace velvane {

X11Connection::X11Connection() {
    if (const char* display = std::getenv("DISPLAY")) {
        displayName_ = display;
    }
    connection_ = xcb_connect(nullptr, &screenNumber_);
    if (xcb_connection_has_error(connection_) != 0) {
        return;
    }
    ewmhReady_ = initialiseAtoms();
}

X11Connection::~X11Connection() {
    if (ewmhReady_) {
        xcb_ewmh_connection_wipe(&ewmh_);
    }
    xcb_disconnect(connection_);
}

bool X11Connection::isUsable() const {
    return ewmhReady_ && xcb_connection_has_error(connection_) == 0;
}

int X11Connection::fileDescriptor() const {
    return xcb_get_file_descriptor(connection_);
}

bool X11Connection::initialiseAtoms() {
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
    if (cookies == nullptr || xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr) == 0) {
        return false;
    }
    if (screenNumber_ < 0 || screenNumber_ >= ewmh_.nb_screens) {
        xcb_ewmh_connection_wipe(&ewmh_);
        return false;
    }
    root_ = ewmh_.screens[screenNumber_]->root;
    wmState_ = intern("WM_STATE");
    wmChangeState_ = intern("WM_CHANGE_STATE");
    gtkApplicationId_ = intern("_GTK_APPLICATION_ID");
    return true;
}

xcb_atom_t X11Connection::intern(const char* name) const {
    const auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_NONE;
}

std::vector<xcb_window_t> X11Connection::rootWindowList(xcb_atom_t property) const {
    if (!isUsable()) {
        return {};
    }
    return X11PropertyReply::request(connection_, root_, property, XCB_ATOM_WINDOW).values();
}

std::optional<xcb_window_t> X11Connection::activeWindow() const {
    const auto windows = rootWindowList(ewmh_._NET_ACTIVE_WINDOW);
    if (windows.empty() || windows.front() == XCB_NONE) {
        return std::nullopt;
    }
    return windows.front();
}

void X11Connection::sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t data0) const {
    if (!isUsable()) {
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = data0;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void X11Connection::flush() const {
    if (xcb_connection_has_error(connection_) == 0) {
        xcb_flush(connection_);
    }
}

}  // namespace velvane
