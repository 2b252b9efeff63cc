#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11WindowInfo.h"

namespace velvane {

// Reads what the workspace needs of many windows in one round trip.
class X11WindowReader {
  public:
    explicit X11WindowReader(const X11Connection& connection) : connection_(connection) {}

    // One entry per window that still exists, in the order given; windows that vanished are
    // left out.
    std::vector<X11WindowInfo> read(const std::vector<xcb_window_t>& windows) const;

    // WM_CLASS as "instance\0class\0" bytes; none when it is unset or both parts are empty.
    // Bytes that are not UTF-8 are taken as ISO 8859-1, the encoding of the STRING type.
    static std::optional<WindowClass> decodeWmClass(const std::string& bytes);
    // A UTF8_STRING value; none when it is empty or not UTF-8.
    static std::optional<std::string> decodeUtf8(const std::string& bytes);

  private:
    struct Requests;

    Requests send(xcb_window_t window) const;
    std::optional<X11WindowInfo> receive(xcb_window_t window, const Requests& requests) const;

    const X11Connection& connection_;
};

}  // namespace velvane
