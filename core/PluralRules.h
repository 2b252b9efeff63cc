#pragma once

#include <cstdint>
#include <string_view>

#include "core/PluralCategory.h"

namespace velvane::PluralRules {

// The category of the whole number `count` in the language `lang` by the CLDR cardinal rules;
// `other` for a language without its own rule. A negative count is categorised by its size.
PluralCategory category(std::string_view lang, std::int64_t count);

}  // namespace velvane::PluralRules
