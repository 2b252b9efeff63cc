#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/xdg/DesktopEntryLocale.h"

namespace velvane {

struct DesktopEntryRead;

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

    // Larger files are not read: no desktop entry comes near this.
    static constexpr std::uintmax_t maximumFileSize = 1024 * 1024;

    // None when the text is not UTF-8 or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> parse(std::string_view text);
    // Reads only regular files, of at most maximumFileSize bytes, and never waits for a
    // writer: a FIFO or a device named like an entry is passed over.
    static DesktopEntryRead readFile(const std::filesystem::path& file);
    // readFile's entry.
    static std::optional<DesktopEntry> read(const std::filesystem::path& file);

    // The Name that best matches the locale, else the unlocalized one; empty when neither is
    // there.
    std::string localizedName(const DesktopEntryLocale& locale) const;

    bool operator==(const DesktopEntry&) const = default;
};

}  // namespace velvane
