#pragma once

#include <optional>
#include <string_view>

#include <xcb/xcb.h>

namespace velvane::X11KeysymNames {

// The keysym of a key name as X spells it: a letter (either case, giving the lower-case keysym
// that the key carries first), a digit, F1 to F35, and the names of the other keys a shortcut
// may use ("space", "Return", "Page_Up", "comma", ...). None for any other name.
std::optional<xcb_keysym_t> keysym(std::string_view name);

}  // namespace velvane::X11KeysymNames
