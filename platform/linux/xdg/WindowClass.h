#pragma once

#include <string>

namespace velvane {

// A window's class as the window system gives it: WM_CLASS on X11 (XWayland included), each
// part as UTF-8. A compositor that names a window only by one identifier (a Wayland app_id, a
// lower-cased resource class) gives it as both parts.
struct WindowClass {
    std::string instance;
    std::string className;

    bool operator==(const WindowClass&) const = default;
};

}  // namespace velvane
