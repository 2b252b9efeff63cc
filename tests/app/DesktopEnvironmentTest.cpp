#include <string>

#include <gtest/gtest.h>

#include "Velvane/desktop/DesktopEnvironment.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"

namespace velvane {
namespace {

struct DesktopNameCase {
    std::string name;
    std::string xdgCurrentDesktop;
    DesktopEnvironment desktop;
};

class DesktopEnvironmentTest : public ::testing::TestWithParam<DesktopNameCase> {};

TEST_P(DesktopEnvironmentTest, TheFirstKnownNameOfTheListWins) {
    EXPECT_EQ(desktopEnvironmentFrom(GetParam().xdgCurrentDesktop), GetParam().desktop);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DesktopEnvironmentTest,
    ::testing::Values(DesktopNameCase{"Xfce", "XFCE", DesktopEnvironment::xfce},
                      DesktopNameCase{"XfceLowerCase", "xfce", DesktopEnvironment::xfce},
                      DesktopNameCase{"Mate", "MATE", DesktopEnvironment::mate},
                      DesktopNameCase{"Cinnamon", "X-Cinnamon", DesktopEnvironment::cinnamon},
                      DesktopNameCase{"CinnamonPlain", "cinnamon", DesktopEnvironment::cinnamon},
                      DesktopNameCase{"KnownAfterUnknown", "Budgie:MATE", DesktopEnvironment::mate},
                      DesktopNameCase{"FirstKnownWins", "XFCE:MATE", DesktopEnvironment::xfce},
                      DesktopNameCase{"EmptyItems", "::X-CINNAMON:", DesktopEnvironment::cinnamon},
                      DesktopNameCase{"Gnome", "ubuntu:GNOME", DesktopEnvironment::other},
                      DesktopNameCase{"Kde", "KDE", DesktopEnvironment::other},
                      DesktopNameCase{"NameInsideAnother", "XFCE4", DesktopEnvironment::other},
                      DesktopNameCase{"Empty", "", DesktopEnvironment::other}),
    testing::CaseName());

TEST(CurrentDesktopEnvironmentTest, ReadsTheSessionsVariable) {
    testing::ScopedEnvironment mate("XDG_CURRENT_DESKTOP", "MATE");
    EXPECT_EQ(currentDesktopEnvironment(), DesktopEnvironment::mate);
    testing::ScopedEnvironment unset("XDG_CURRENT_DESKTOP", std::nullopt);
    EXPECT_EQ(currentDesktopEnvironment(), DesktopEnvironment::other);
}

}  // namespace
}  // namespace velvane
