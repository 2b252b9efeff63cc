#pragma once

#include <filesystem>
#include <vector>

#include "platform/InstalledApplication.h"
#include "platform/linux/xdg/DesktopEntryFile.h"
#include "platform/linux/xdg/DesktopEntryLocale.h"
#include "platform/linux/xdg/DesktopEntryScan.h"

namespace velvane::InstalledApplications {

// The "applications" folder of each $XDG_DATA_DIRS entry in order (/usr/local/share and
// /usr/share when it is unset or empty; relative entries are ignored), then of $XDG_DATA_HOME.
// Not QStandardPaths' GenericDataLocation list: Qt 6.4 drops repeated entries and tidies paths.
std::vector<std::filesystem::path> folders();

// The "*.desktop" files at the top level of the folders, folder by folder and by file name
// within a folder. A folder that cannot be listed contributes nothing.
std::vector<std::filesystem::path> entryFiles(const std::vector<std::filesystem::path>& folders);

// The files that are readable UTF-8 desktop entries, in the order given, and those passed over
// as no regular file or too large. Large lists are read by several threads at once.
DesktopEntryScan readAll(const std::vector<std::filesystem::path>& files);

// readAll's entries.
std::vector<DesktopEntryFile> read(const std::vector<std::filesystem::path>& files);

// read(entryFiles(folders)).
std::vector<DesktopEntryFile> scan(const std::vector<std::filesystem::path>& folders);

// The entries that the user can start, in the order given, duplicates included.
std::vector<InstalledApplication> shown(const std::vector<DesktopEntryFile>& files,
                                        const DesktopEntryLocale& locale);

}  // namespace velvane::InstalledApplications
