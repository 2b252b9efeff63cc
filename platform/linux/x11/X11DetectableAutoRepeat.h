#pragma once

#include <xcb/xcb.h>

namespace velvane::X11DetectableAutoRepeat {

// Asks XKB for detectable auto-repeat on this connection only: a key held down then repeats its
// press alone, and its one release comes when it is really released (without it, every repeat
// is a release followed by a press). False when the server has no XKB or refuses.
bool enable(xcb_connection_t* connection);

}  // namespace velvane::X11DetectableAutoRepeat
