#pragma once

#include <array>
#include <string_view>

#include "core/RawValue.h"

namespace velvane {

// The UI language choice: follow the system, or one of the eight text tables.
enum class AppLanguage { system, en, es, zh, hi, ar, pt, fr, ru };

template <>
struct RawValues<AppLanguage> {
    static constexpr std::array<std::string_view, 9> texts = {"system", "en", "es", "zh", "hi",
                                                              "ar",     "pt", "fr", "ru"};
};

}  // namespace velvane
