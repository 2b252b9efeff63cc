#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/xdg/DesktopEntryFile.h"

namespace velvane {

// What reading a list of desktop entry files gave.
struct DesktopEntryScan {
    // The readable UTF-8 desktop entries, in the order of the list.
    std::vector<DesktopEntryFile> files;
    // The files passed over without being read, each with the reason.
    std::vector<std::pair<std::filesystem::path, std::string>> skipped;
};

}  // namespace velvane
