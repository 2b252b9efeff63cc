#pragma once

#include <string_view>

#include "core/LocKey.h"
#include "core/PluralCategory.h"

namespace velvane {

// The whole phrase a key that takes a count reads as for counts of one plural category; "%@"
// marks where the count goes, and a phrase may leave it out ("one file" spelt out).
struct PluralEntry {
    LocKey key;
    PluralCategory category;
    std::string_view text;
};

}  // namespace velvane
