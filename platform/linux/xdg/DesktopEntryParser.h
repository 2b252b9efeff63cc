#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/linux/xdg/DesktopEntry.h"

namespace velvane {

// Reads the lines of a desktop entry one by one into a DesktopEntry: only the [Desktop Entry]
// group counts, the first occurrence of a key wins, and lines that are neither a group header
// nor a well-formed key=value pair are skipped.
class DesktopEntryParser {
  public:
    void line(std::string_view text);
    // None when the text had no [Desktop Entry] group.
    std::optional<DesktopEntry> result() const;

  private:
    void pair(std::string_view key, std::string_view locale, std::string_view value);

    DesktopEntry entry_;
    std::set<std::string> seen_;
    bool inGroup_ = false;
    bool sawGroup_ = false;
};

}  // namespace velvane
