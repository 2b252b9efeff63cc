#include "platform/linux/wayland/SessionEnvironment.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace velvane {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> desktopNames(const std::optional<std::string>& currentDesktop) {
    std::vector<std::string> names;
    std::istringstream list(currentDesktop.value_or(""));
    for (std::string name; std::getline(list, name, ':');) {
        names.push_back(lowerCased(name));
    }
    return names;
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
    for (const std::string& desktop : desktopNames(session.currentDesktop)) {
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
    const std::string type = lowerCased(sessionType.value_or(""));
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
