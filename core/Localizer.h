#pragma once

#include <cstdint>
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

    // The text of `key`, a key that takes a count, for `count` in `lang`: the phrase of the
    // count's plural category with the count's decimal text in place of "%@". A category the
    // table does not word apart reads as the key's text, which is the category `other`; a text
    // without "%@" is a fragment that follows the count and a space. An unknown `lang` reads as
    // English.
    std::string countText(LocKey key, std::int64_t count, std::string_view lang) const;

    // `name`, a space and the fragment `key` (as for rehiddenReason) in `lang`.
    std::string nameText(LocKey key, std::string_view name, std::string_view lang) const;

    // Whether `lang` is written right to left. Texts composed in such a language isolate what
    // they insert (a name, a count), so that a left-to-right name cannot turn the line around,
    // and start with a right-to-left mark when they begin with it.
    static bool isRightToLeft(std::string_view lang);
};

}  // namespace velvane
