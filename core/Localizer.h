#pragma once

#include <string>
#include <string_view>

#include "core/AppLanguage.h"
#include "core/LocKey.h"

namespace velvane {

// Looks up UI texts in the eight built-in tables. Every instance shares the same tables, which
// are built on first use and never change afterwards.
class Localizer {
  public:
    // The language code to use: the explicit choice, or the system's code when the choice is
    // `system`; "en" when no table exists for that code (compared case-sensitively).
    static std::string resolve(AppLanguage override, std::string_view system);

    // The text of `key` in `lang`, else in English, else the key's raw value. The text lives as
    // long as the program.
    std::string_view string(LocKey key, std::string_view lang) const;

    // The name the language picker shows for `language`: the language's own name, or for
    // `system` the text of systemOption in `lang`.
    std::string_view languageName(AppLanguage language, std::string_view lang) const;
};

}  // namespace velvane
