#include <gtest/gtest.h>

#include "platform/SettingsAddresses.h"
#include "platform/linux/xdg/DesktopSettingsLinks.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

struct LinkCase {
    std::string name;
    std::string xdgCurrentDesktop;
    std::string address;
    std::vector<std::string> expectedLaunch;  // program then arguments; empty for none
};

class DesktopSettingsLinksTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DesktopSettingsLinksTest, OpensTheDesktopsOwnPanel) {
    std::vector<std::vector<std::string>> launches;
    DesktopSettingsLinks links(
        GetParam().xdgCurrentDesktop,
        [&](const std::string& program, const std::vector<std::string>& args) {
            std::vector<std::string> launch = {program};
            launch.insert(launch.end(), args.begin(), args.end());
            launches.push_back(launch);
            return true;
        });
    links.open(GetParam().address);
    if (GetParam().expectedLaunch.empty()) {
        EXPECT_TRUE(launches.empty());
    } else {
        EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{GetParam().expectedLaunch}));
    }
}

using namespace SettingsAddresses;

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopSettingsLinksTest,
    ::testing::Values(
        LinkCase{"GnomeFocus", "GNOME", focus, {"/usr/bin/gnome-control-center", "notifications"}},
        LinkCase{"UbuntuGnomePrivacy",
                 "ubuntu:GNOME",
                 privacyAndSecurity,
                 {"/usr/bin/gnome-control-center", "camera"}},
        LinkCase{
            "GnomeCamera", "GNOME", cameraPrivacy, {"/usr/bin/gnome-control-center", "camera"}},
        LinkCase{"KdeFocus", "KDE", focus, {"/usr/bin/systemsettings", "kcm_notifications"}},
        LinkCase{"KdeHasNoCameraPanel", "KDE", cameraPrivacy, {}},
        LinkCase{"XfceFocus", "XFCE", focus, {"/usr/bin/xfce4-notifyd-config"}},
        LinkCase{"XfcePrivacyHasNone", "XFCE", privacyAndSecurity, {}},
        LinkCase{"MateFocus", "MATE", focus, {"/usr/bin/mate-notification-properties"}},
        LinkCase{"CinnamonPrivacy",
                 "X-Cinnamon",
                 privacyAndSecurity,
                 {"/usr/bin/cinnamon-settings", "privacy"}},
        LinkCase{"UnknownDesktop", "LXQt", focus, {}}, LinkCase{"NoDesktop", "", focus, {}},
        LinkCase{"UnknownAddress", "GNOME", "x-apple.systempreferences:com.apple.Other", {}},
        LinkCase{"AddressesCompareExactly", "GNOME", std::string(focus) + " ", {}}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
