#pragma once

#include <optional>
#include <vector>

#include "platform/GlobalShortcutService.h"
#include "platform/linux/x11/X11KeyGrab.h"

namespace velvane {

// What X11GlobalShortcuts knows of one shortcut name. Handlers may come before the definition.
struct X11Shortcut {
    bool defined = false;
    KeyCombination defaultCombination = {};
    // None while the shortcut is cleared.
    std::optional<KeyCombination> combination = std::nullopt;
    // What is grabbed for the combination now: each key carrying it, with the combination's
    // modifiers alone and with CapsLock, NumLock and both, whose states the user does not hold.
    std::vector<X11KeyGrab> grabs = {};
    std::optional<ShortcutFailure> failure = std::nullopt;
    GlobalShortcutService::Handler onKeyDown = {};
    GlobalShortcutService::Handler onKeyUp = {};
};

}  // namespace velvane
