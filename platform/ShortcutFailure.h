#pragma once

namespace velvane {

// Why a shortcut's combination is not in force.
enum class ShortcutFailure {
    // No display on which shortcuts can be registered (no X server, or a Wayland session).
    unavailable,
    // The keyboard map has no key of that name.
    keyNotOnKeyboard,
    // Another application holds the combination.
    heldByAnotherClient,
};

}  // namespace velvane
