#pragma once

#include <optional>
#include <string>

#include "Velvane/desktop/DesktopCommand.h"
#include "Velvane/desktop/DesktopEnvironment.h"

namespace velvane {

// How one desktop environment's own setting decides whether the desktop draws icons.
struct DesktopIconsBackend {
    // Prints the setting's current value.
    DesktopCommand query;
    // The printed value, without surrounding white space, that means the icons are hidden.
    std::string hiddenValue;
    // Where the query exits 1 with this text in its error message, the setting has no value of
    // its own, which shows the icons; absent where the query only ever answers with a value.
    std::optional<std::string> unsetMessageMark = std::nullopt;
    DesktopCommand hide;
    // Shows the icons when no value from before hiding is known.
    DesktopCommand show;
    // Writes back the value from before hiding, given as the last argument; absent when the
    // setting has a single value for shown icons.
    std::optional<DesktopCommand> restore = std::nullopt;
    // The state key under which the value from before hiding is kept.
    std::string savedValueKey = {};
    // Runs after each write where the desktop reads the setting only when it starts.
    std::optional<DesktopCommand> restart = std::nullopt;

    // The backend of a desktop; none for desktops whose icons cannot be switched.
    static std::optional<DesktopIconsBackend> forDesktop(DesktopEnvironment desktop);

    bool operator==(const DesktopIconsBackend&) const = default;
};

}  // namespace velvane
