#pragma once

#include <filesystem>

namespace velvane::DesktopFolder {

// The XDG desktop directory (XDG_DESKTOP_DIR in user-dirs.dirs), else ~/Desktop.
std::filesystem::path location();

}  // namespace velvane::DesktopFolder
