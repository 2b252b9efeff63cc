#pragma once

#include <string>

#include "platform/KeyCombination.h"

namespace velvane {

// A combination as the GlobalShortcuts portal's preferred trigger: the modifiers CTRL, ALT,
// SHIFT and LOGO, then the key's keysym name, joined by "+" ("CTRL+ALT+LOGO+h").
std::string portalShortcutTrigger(const KeyCombination& combination);

}  // namespace velvane
