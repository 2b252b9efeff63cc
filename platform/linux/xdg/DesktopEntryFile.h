#pragma once

#include <filesystem>
#include <string>

#include "platform/linux/xdg/DesktopEntry.h"

namespace velvane {

// A desktop entry as found in an applications folder.
struct DesktopEntryFile {
    // The desktop-file ID: the file name without ".desktop".
    std::string id;
    std::filesystem::path location;
    DesktopEntry entry;

    bool isApplication() const { return entry.type == "Application" && !entry.hidden; }
    bool isShown() const { return isApplication() && !entry.noDisplay; }

    bool operator==(const DesktopEntryFile&) const = default;
};

}  // namespace velvane
