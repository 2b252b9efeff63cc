#pragma once

#include <optional>
#include <string>

namespace velvane::ShortcutKeyNames {

// The X keysym name a key of Qt's keyboard events carries, in the words the global-shortcut
// service understands: letters ("h", whatever the case), digits, F1 to F35, the named keys
// ("space", "Return", "Page_Up", "Left", ...), the unshifted punctuation of a US keyboard
// ("comma", "bracketleft", ...) and, with `keypad`, the keypad's digits, plus, minus and Enter.
// None for a modifier key and for anything else: the shifted symbols ("exclam", "at", ...), which
// Qt reports in place of the key that types them, keys of other layouts (dead keys, accented
// letters) and the media and browser keys.
std::optional<std::string> keyName(int qtKey, bool keypad);

// Shift, Control, Alt, AltGr, Super, Meta, Hyper, CapsLock, NumLock: a key pressed on its way
// to a combination.
bool isModifierKey(int qtKey);

// Whether the key, pressed with Shift only, makes a combination: the function keys. Shift with any
// other key types a character or extends a selection in every program.
bool isFunctionKey(const std::string& keyName);

}  // namespace velvane::ShortcutKeyNames
