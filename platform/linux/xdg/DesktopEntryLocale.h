#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// The user's message locale split the way desktop entries name their localized keys:
// lang_COUNTRY.ENCODING@MODIFIER, the encoding being irrelevant to the match.
struct DesktopEntryLocale {
    std::string language;
    std::string country;
    std::string modifier;

    // Parses a POSIX locale name; "C", "POSIX" and an empty name give no language.
    static DesktopEntryLocale parse(std::string_view name);
    // The first non-empty of LC_ALL, LC_MESSAGES and LANG.
    static DesktopEntryLocale fromEnvironment();

    // The locale suffixes to try for a localized key, best first, without the unlocalized key.
    std::vector<std::string> candidates() const;

    bool operator==(const DesktopEntryLocale&) const = default;
};

}  // namespace velvane
