#pragma once

#include <optional>
#include <string>

#include "platform/linux/xdg/DesktopEntry.h"

namespace velvane {

// What reading one desktop entry file gave.
struct DesktopEntryRead {
    // None when the file cannot be read or is no desktop entry.
    std::optional<DesktopEntry> entry;
    // Why the file was passed over without being read, for the log: it is no regular file, or
    // it is larger than DesktopEntry::maximumFileSize. Empty otherwise.
    std::string skipped;
};

}  // namespace velvane
