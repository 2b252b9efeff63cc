#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/xdg/DesktopEntryLocale.h"

namespace velvane {

// The keys of a desktop entry's [Desktop Entry] group that the workspace uses. Other groups and
// keys are ignored, and so is every line that is not a group header, a key=value pair, a comment
// or blank.
struct DesktopEntry {
    std::string type;
    // Name by locale suffix ("de_CH", "sr@latin"); the unlocalized Name under "".
    std::map<std::string, std::string> names;
    std::string icon;
    bool noDisplay = false;
    bool hidden = false;
    std::string startupWMClass;

    // None when the text is not UTF-8 or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> parse(std::string_view text);
    // None also when the file cannot be read.
    static std::optional<DesktopEntry> read(const std::filesystem::path& file);

    // The Name that best matches the locale, else the unlocalized one; empty when neither is
    // there.
    std::string localizedName(const DesktopEntryLocale& locale) const;

    bool operator==(const DesktopEntry&) const = default;
};

}  // namespace velvane
