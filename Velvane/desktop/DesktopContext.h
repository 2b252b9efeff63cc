#pragma once

#include <filesystem>

#include "Velvane/desktop/DesktopEnvironment.h"
#include "core/DefaultsDatabase.h"
#include "platform/ProcessRunner.h"

namespace velvane {

// What the desktop check and the desktop-icon switch work with.
struct DesktopContext {
    ProcessRunner& processRunner;
    DesktopEnvironment desktop;
    // Where the setting's value from before hiding is kept until the icons are shown again.
    DefaultsDatabase& state;
    // The folder whose entries are the desktop icons.
    std::filesystem::path desktopFolder;
};

}  // namespace velvane
