#include "platform/linux/x11/X11PropertyReply.h"

#include <algorithm>

namespace velvane {

xcb_get_property_cookie_t X11PropertyReply::send(xcb_connection_t* connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type,
                                                 std::uint32_t maximumWords) {
    return xcb_get_property(connection, 0, window, property, type, 0, maximumWords);
}

X11PropertyReply X11PropertyReply::receive(xcb_connection_t* connection,
                                           xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, &error);
    std::free(error);
    return X11PropertyReply(reply);
}

X11PropertyReply X11PropertyReply::request(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t property, xcb_atom_t type) {
    return receive(connection, send(connection, window, property, type));
}

std::vector<std::uint32_t> X11PropertyReply::values() const {
    if (!reply_ || reply_->format != 32) {
        return {};
    }
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply_.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply_.get())) / 4;
    return std::vector<std::uint32_t>(first, first + count);
}

std::optional<std::string> X11PropertyReply::bytes() const {
    if (!reply_ || reply_->format != 8 || reply_->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto* first = static_cast<const char*>(xcb_get_property_value(reply_.get()));
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply_.get()));
    return std::string(first, length);
}

}  // namespace velvane
