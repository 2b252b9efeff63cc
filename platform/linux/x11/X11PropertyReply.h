#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace velvane {

// The answer to one GetProperty request. A request about a window that no longer exists gets
// an error instead of a reply; it is taken here and reported through windowExists().
class X11PropertyReply {
  public:
    // Asks for up to `maximumWords` 32-bit units of the property; the reply is received later,
    // so that many requests travel in one round trip.
    static xcb_get_property_cookie_t send(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type,
                                          std::uint32_t maximumWords = kDefaultWords);
    static X11PropertyReply receive(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);
    static X11PropertyReply request(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type);

    bool windowExists() const { return reply_ != nullptr; }
    // The property's values when it holds 32-bit items; empty otherwise.
    std::vector<std::uint32_t> values() const;
    // The property's bytes when it holds 8-bit items; none when it is unset.
    std::optional<std::string> bytes() const;

  private:
    static constexpr std::uint32_t kDefaultWords = 4096;

    struct Free {
        void operator()(void* pointer) const { std::free(pointer); }
    };

    explicit X11PropertyReply(xcb_get_property_reply_t* reply) : reply_(reply) {}

    std::unique_ptr<xcb_get_property_reply_t, Free> reply_;
};

}  // namespace velvane
