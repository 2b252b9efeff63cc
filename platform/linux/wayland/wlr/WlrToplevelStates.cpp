/*
 * Folds the raw array of a state event into two flags, each set when its value occurs anywhere in
 * the array.
 */
#include "platform/linux/wayland/wlr/WlrToplevelStates.h"

#include <cstring>

#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

namespace velvane {

WlrToplevelStates WlrToplevelStates::fromValues(const void* data, std::size_t size) {
    WlrToplevelStates states;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A null array leaves both flags false, and trailing bytes short of a whole value are ignored:
    // a size of 10 reads the values at 0 and 4.
    for (std::size_t at = 0; bytes != nullptr && at + sizeof(std::uint32_t) <= size;
         at += sizeof(std::uint32_t)) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes + at, sizeof value);
        states.minimized =
            states.minimized || value == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
        states.activated =
            states.activated || value == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    }
    return states;
}

}  // namespace velvane
