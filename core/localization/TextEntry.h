#pragma once

#include <string_view>

#include "core/LocKey.h"

namespace velvane {

// One row of a text table: a key and its text in the table's language.
struct TextEntry {
    LocKey key;
    std::string_view text;
};

}  // namespace velvane
