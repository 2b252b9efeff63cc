#pragma once

#include <cstdint>

#include <xcb/xcb.h>

namespace velvane {

// One passive grab of a key on the root: the key and the exact core modifier state with it.
struct X11KeyGrab {
    xcb_keycode_t keycode = 0;
    std::uint16_t modifiers = 0;

    bool operator==(const X11KeyGrab&) const = default;
};

}  // namespace velvane
