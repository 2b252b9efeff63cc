#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace velvane {

// The display's keyboard map as one connection sees it: which keys carry a keysym, and which
// core modifier bits Alt, Super and NumLock set (read from the modifier map, as they differ
// between keyboard layouts).
class X11KeyboardMap {
  public:
    explicit X11KeyboardMap(xcb_connection_t* connection);
    X11KeyboardMap(const X11KeyboardMap&) = delete;
    X11KeyboardMap& operator=(const X11KeyboardMap&) = delete;
    ~X11KeyboardMap();

    // Every key that carries `keysym` at any level; empty when none does.
    std::vector<xcb_keycode_t> keycodes(xcb_keysym_t keysym) const;

    std::uint16_t altMask() const { return altMask_; }
    std::uint16_t superMask() const { return superMask_; }
    // None (0) when no modifier carries NumLock.
    std::uint16_t numLockMask() const { return numLockMask_; }

    // Forgets what a MappingNotify made stale; true when the keys or the modifiers changed.
    bool refresh(xcb_mapping_notify_event_t& event);

  private:
    void readModifierMasks();
    std::uint16_t modifierCarrying(const xcb_get_modifier_mapping_reply_t& mapping,
                                   std::initializer_list<xcb_keysym_t> keysyms) const;

    xcb_connection_t* connection_;
    xcb_key_symbols_t* symbols_;
    std::uint16_t altMask_ = XCB_MOD_MASK_1;
    std::uint16_t superMask_ = XCB_MOD_MASK_4;
    std::uint16_t numLockMask_ = 0;
};

}  // namespace velvane
