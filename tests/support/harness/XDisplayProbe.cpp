#include "tests/support/harness/XDisplayProbe.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <xcb/xcb.h>

namespace velvane::testing {

namespace {

constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kPagerSource = 2;

struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};

}  // namespace

XDisplayProbe::XDisplayProbe() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X display");
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
}

XDisplayProbe::~XDisplayProbe() {
    xcb_disconnect(connection_);
}

bool XDisplayProbe::windowManagerReady() {
    const auto check = property(root_, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (check.empty()) {
        return false;
    }
    const auto self = property(check.front(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    return !self.empty() && self.front() == check.front();
}

std::vector<XDisplayProbe::Window> XDisplayProbe::clientList() {
    return property(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
}

std::optional<XDisplayProbe::Window> XDisplayProbe::activeWindow() {
    const auto active = property(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_NONE) {
        return std::nullopt;
    }
    return active.front();
}

bool XDisplayProbe::isIconic(Window window) {
    const auto state = property(window, "WM_STATE", atom("WM_STATE"));
    return !state.empty() && state.front() == kIconicState;
}

bool XDisplayProbe::hasHiddenState(Window window) {
    const auto states = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), atom("_NET_WM_STATE_HIDDEN")) != states.end();
}

bool XDisplayProbe::isListed(Window window) {
    const auto clients = clientList();
    return std::find(clients.begin(), clients.end(), window) != clients.end();
}

XDisplayProbe::Window XDisplayProbe::createWindow() {
    const Window window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    sync();
    return window;
}

void XDisplayProbe::remap(Window window) {
    xcb_unmap_window(connection_, window);
    xcb_map_window(connection_, window);
    sync();
}

void XDisplayProbe::destroyWindow(Window window) {
    xcb_destroy_window(connection_, window);
    sync();
}

void XDisplayProbe::iconify(Window window) {
    sendToRoot(window, "WM_CHANGE_STATE", kIconicState, 0);
}

void XDisplayProbe::activate(Window window) {
    sendToRoot(window, "_NET_ACTIVE_WINDOW", kPagerSource, XCB_CURRENT_TIME);
}

void XDisplayProbe::close(Window window) {
    sendToRoot(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, kPagerSource);
}

void XDisplayProbe::setRootWindows(const std::string& property,
                                   const std::vector<Window>& windows) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom(property), XCB_ATOM_WINDOW,
                        32, static_cast<std::uint32_t>(windows.size()), windows.data());
    sync();
}

// Waits until the server has handled every request sent so far.
void XDisplayProbe::sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::uint32_t XDisplayProbe::atom(const std::string& name) {
    const auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr));
    return reply ? reply->atom : XCB_NONE;
}

std::vector<std::uint32_t> XDisplayProbe::property(Window window, const std::string& name,
                                                   std::uint32_t type) {
    const auto cookie = xcb_get_property(connection_, 0, window, atom(name), type, 0, 4096);
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_property_reply_t, Free> reply(
        xcb_get_property_reply(connection_, cookie, &error));
    std::free(error);
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

void XDisplayProbe::sendToRoot(Window window, const std::string& type, std::uint32_t data0,
                               std::uint32_t data1) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    event.data.data32[0] = data0;
    event.data.data32[1] = data1;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

}  // namespace velvane::testing
