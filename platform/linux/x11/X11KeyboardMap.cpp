#include "platform/linux/x11/X11KeyboardMap.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include <X11/keysym.h>

namespace velvane {

namespace {

constexpr int kModifierCount = 8;
// The levels of a key that the core protocol names: plain, shifted, and the same in the
// second group.
constexpr int kLevels = 4;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace

X11KeyboardMap::X11KeyboardMap(xcb_connection_t* connection)
    : connection_(connection), symbols_(xcb_key_symbols_alloc(connection)) {
    readModifierMasks();
}

X11KeyboardMap::~X11KeyboardMap() {
    xcb_key_symbols_free(symbols_);
}

std::vector<xcb_keycode_t> X11KeyboardMap::keycodes(xcb_keysym_t keysym) const {
    std::vector<xcb_keycode_t> keys;
    if (symbols_ == nullptr) {
        return keys;
    }
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> found(
        xcb_key_symbols_get_keycode(symbols_, keysym), &std::free);
    for (const xcb_keycode_t* key = found.get(); key != nullptr && *key != XCB_NO_SYMBOL; ++key) {
        keys.push_back(*key);
    }
    return keys;
}

bool X11KeyboardMap::refresh(xcb_mapping_notify_event_t& event) {
    if (event.request == XCB_MAPPING_POINTER || symbols_ == nullptr) {
        return false;
    }
    xcb_refresh_keyboard_mapping(symbols_, &event);
    readModifierMasks();
    return true;
}

void X11KeyboardMap::readModifierMasks() {
    const auto mapping = owned(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    const auto maskCarrying = [&](std::initializer_list<xcb_keysym_t> keysyms) -> std::uint16_t {
        return mapping && symbols_ != nullptr ? modifierCarrying(*mapping, keysyms) : 0;
    };
    altMask_ = maskCarrying({XK_Alt_L, XK_Alt_R});
    superMask_ = maskCarrying({XK_Super_L, XK_Super_R});
    numLockMask_ = maskCarrying({XK_Num_Lock});
    if (altMask_ == 0) {
        altMask_ = XCB_MOD_MASK_1;
    }
    if (superMask_ == 0) {
        superMask_ = XCB_MOD_MASK_4;
    }
}

// The mask of the first modifier one of whose keys carries one of `keysyms`; 0 when none does.
std::uint16_t X11KeyboardMap::modifierCarrying(const xcb_get_modifier_mapping_reply_t& mapping,
                                               std::initializer_list<xcb_keysym_t> keysyms) const {
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(&mapping);
    const int keysPerModifier = mapping.keycodes_per_modifier;
    for (int modifier = 0; modifier < kModifierCount; ++modifier) {
        for (int index = 0; index < keysPerModifier; ++index) {
            const xcb_keycode_t key = keys[modifier * keysPerModifier + index];
            for (int level = 0; key != 0 && level < kLevels; ++level) {
                const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols_, key, level);
                if (std::find(keysyms.begin(), keysyms.end(), keysym) != keysyms.end()) {
                    return static_cast<std::uint16_t>(1U << modifier);
                }
            }
        }
    }
    return 0;
}

}  // namespace velvane
