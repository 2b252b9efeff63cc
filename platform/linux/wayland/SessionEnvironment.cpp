#include "platform/linux/wayland/SessionEnvironment.h"

#include <cstdlib>

#include "platform/linux/xdg/XdgCurrentDesktop.h"

namespace velvane {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<WorkspaceDoor> doorOfDesktop(const std::string& desktop) {
    if (desktop == "kde") {
        return WorkspaceDoor::kwin;
    }
    if (desktop == "gnome" || desktop == "gnome-classic") {
        return WorkspaceDoor::gnomeShell;
    }
    if (desktop == "sway") {
        return WorkspaceDoor::sway;
    }
    return std::nullopt;
}

WorkspaceDoor waylandDoor(const SessionEnvironment& session) {
    for (const std::string& desktop :
         XdgCurrentDesktop::names(session.currentDesktop.value_or(""))) {
        if (const auto door = doorOfDesktop(desktop)) {
            return *door;
        }
    }
    return session.swaySocket ? WorkspaceDoor::sway : WorkspaceDoor::wlroots;
}

}  // namespace

SessionEnvironment SessionEnvironment::current() {
    return {
        .sessionType = variable("XDG_SESSION_TYPE"),
        .currentDesktop = variable("XDG_CURRENT_DESKTOP"),
        .waylandDisplay = variable("WAYLAND_DISPLAY"),
        .swaySocket = variable("SWAYSOCK"),
        .x11Display = variable("DISPLAY"),
    };
}

bool SessionEnvironment::isWayland() const {
    const std::string type = XdgCurrentDesktop::lowerCased(sessionType.value_or(""));
    if (type == "wayland" || type == "x11") {
        return type == "wayland";
    }
    // A compositor started from a console keeps the console's "tty".
    return waylandDisplay.has_value();
}

WorkspaceDoor SessionEnvironment::workspaceDoor() const {
    if (isWayland()) {
        return waylandDoor(*this);
    }
    return x11Display ? WorkspaceDoor::x11 : WorkspaceDoor::none;
}

}  // namespace velvane
