#include "platform/linux/xdg/DesktopSettingsLinks.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>

#include "platform/SettingsAddresses.h"
#include "platform/linux/xdg/XdgCurrentDesktop.h"

namespace velvane {

namespace {

constexpr std::string_view kFocus = SettingsAddresses::focus;
constexpr std::string_view kPrivacy = SettingsAddresses::privacyAndSecurity;
constexpr std::string_view kCamera = SettingsAddresses::cameraPrivacy;

struct Panel {
    std::string_view desktop;  // as named in XDG_CURRENT_DESKTOP, lower case
    std::string_view address;
    std::string_view program;
    std::vector<std::string> arguments;
};

const std::vector<Panel>& panels() {
    static const std::vector<Panel> table = {
        {"gnome", kFocus, "/usr/bin/gnome-control-center", {"notifications"}},
        {"gnome", kPrivacy, "/usr/bin/gnome-control-center", {"camera"}},
        {"gnome", kCamera, "/usr/bin/gnome-control-center", {"camera"}},
        {"kde", kFocus, "/usr/bin/systemsettings", {"kcm_notifications"}},
        {"xfce", kFocus, "/usr/bin/xfce4-notifyd-config", {}},
        {"mate", kFocus, "/usr/bin/mate-notification-properties", {}},
        {"x-cinnamon", kFocus, "/usr/bin/cinnamon-settings", {"notifications"}},
        {"x-cinnamon", kPrivacy, "/usr/bin/cinnamon-settings", {"privacy"}},
    };
    return table;
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList qtArguments;
    for (const std::string& argument : arguments) {
        qtArguments << QString::fromStdString(argument);
    }
    return QProcess::startDetached(QString::fromStdString(program), qtArguments);
}

}  // namespace

DesktopSettingsLinks::DesktopSettingsLinks(std::string xdgCurrentDesktop, Launcher launcher)
    : desktops_(XdgCurrentDesktop::names(xdgCurrentDesktop)), launcher_(std::move(launcher)) {}

DesktopSettingsLinks DesktopSettingsLinks::forCurrentSession() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return DesktopSettingsLinks(desktop != nullptr ? desktop : "", startDetached);
}

// The first desktop of the list that has a panel for the address decides.
void DesktopSettingsLinks::open(std::string_view address) {
    for (const std::string& desktop : desktops_) {
        for (const Panel& panel : panels()) {
            if (panel.desktop == desktop && panel.address == address) {
                launcher_(std::string(panel.program), panel.arguments);
                return;
            }
        }
    }
}

}  // namespace velvane
