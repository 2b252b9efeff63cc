#include "Velvane/desktop/DesktopIconsBackend.h"

namespace velvane {

namespace {

constexpr const char* xfconfQuery = "/usr/bin/xfconf-query";
constexpr const char* gsettings = "/usr/bin/gsettings";

constexpr const char* xfceIconStyle = "/desktop-icons/style";

// xfdesktop's icon style: 0 none, 1 minimized windows, 2 files; unset draws files. For an unset
// property xfconf-query exits 1 with a message naming it, in every language; its other failures
// (no session bus, no xfconfd) do not name it.
DesktopIconsBackend xfce() {
    const DesktopCommand property{xfconfQuery, {"-c", "xfce4-desktop", "-p", xfceIconStyle}};
    DesktopCommand setInteger = property;
    setInteger.arguments.insert(setInteger.arguments.end(), {"-n", "-t", "int", "-s"});
    return {
        .query = property,
        .hiddenValue = "0",
        .unsetMessageMark = xfceIconStyle,
        .hide = setInteger.appending("0"),
        .show = property.appending("-r"),
        .restore = setInteger,
        .savedValueKey = "xfce4-desktop.desktop-icons.style",
    };
}

DesktopCommand gsettingsCommand(const char* verb, const char* schema, const char* key) {
    return {gsettings, {verb, schema, key}};
}

DesktopIconsBackend mate() {
    const auto command = [](const char* verb) {
        return gsettingsCommand(verb, "org.mate.background", "show-desktop-icons");
    };
    return {
        .query = command("get"),
        .hiddenValue = "false",
        .hide = command("set").appending("false"),
        .show = command("set").appending("true"),
    };
}

// Nemo's "desktop-layout" names the monitors it draws icons on; 'false::false' is none. The
// saved value is gsettings' own printed form, which it reads back as it is.
DesktopIconsBackend cinnamon() {
    const auto command = [](const char* verb) {
        return gsettingsCommand(verb, "org.nemo.desktop", "desktop-layout");
    };
    return {
        .query = command("get"),
        .hiddenValue = "'false::false'",
        .hide = command("set").appending("'false::false'"),
        .show = command("reset"),
        .restore = command("set"),
        .savedValueKey = "org.nemo.desktop.desktop-layout",
    };
}

}  // namespace

std::optional<DesktopIconsBackend> DesktopIconsBackend::forDesktop(DesktopEnvironment desktop) {
    switch (desktop) {
        case DesktopEnvironment::xfce:
            return xfce();
        case DesktopEnvironment::mate:
            return mate();
        case DesktopEnvironment::cinnamon:
            return cinnamon();
        case DesktopEnvironment::other:
            break;
    }
    return std::nullopt;
}

}  // namespace velvane
