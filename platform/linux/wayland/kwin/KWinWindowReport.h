#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/wayland/kwin/KWinReportedWindow.h"

namespace velvane {

// What the KWin script reports after each change: every window, bottom of the stack first, and
// the one that has the focus.
struct KWinWindowReport {
    std::vector<KWinReportedWindow> windows;
    // Empty when no window has the focus.
    std::string active;

    // Reads the script's JSON text. None when it is not a report: not JSON, no window list, or
    // a window without an ID. Fields of the wrong type count as absent.
    static std::optional<KWinWindowReport> fromJson(std::string_view text);

    bool operator==(const KWinWindowReport&) const = default;
};

}  // namespace velvane
