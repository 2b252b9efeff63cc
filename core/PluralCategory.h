#pragma once

#include <array>
#include <string_view>

#include "core/RawValue.h"

namespace velvane {

// The plural category a language puts a count in, named as in the CLDR plural rules.
enum class PluralCategory { zero, one, two, few, many, other };

template <>
struct RawValues<PluralCategory> {
    static constexpr std::array<std::string_view, 6> texts = {"zero", "one",  "two",
                                                              "few",  "many", "other"};
};

}  // namespace velvane
