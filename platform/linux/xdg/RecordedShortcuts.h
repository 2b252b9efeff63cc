#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/KeyCombination.h"

namespace velvane {

// What the user chose for each shortcut name: a combination, or none when the user cleared it.
// A name the user never changed is absent.
using RecordedShortcuts = std::map<std::string, std::optional<KeyCombination>, std::less<>>;

}  // namespace velvane
