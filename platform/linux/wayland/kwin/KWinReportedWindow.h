#pragma once

#include <cstdint>
#include <string>

namespace velvane {

// One window as Velvane's KWin script describes it.
struct KWinReportedWindow {
    // KWin's internal ID of the window, a UUID in braces.
    std::string id;
    // Whether it is an XWayland window (then its resource class and name are its WM_CLASS,
    // lower-cased by KWin) rather than a native Wayland one (whose resource class is its app_id).
    bool x11 = false;
    std::string resourceClass;
    std::string resourceName;
    // Empty for XWayland windows and for Wayland windows without a known desktop entry.
    std::string desktopFileName;
    std::int64_t processID = 0;
    bool minimized = false;
    bool normal = true;
    // The internal ID of the window this one is transient for; empty when it is not transient.
    std::string transientFor;
    std::string caption;

    bool operator==(const KWinReportedWindow&) const = default;
};

}  // namespace velvane
