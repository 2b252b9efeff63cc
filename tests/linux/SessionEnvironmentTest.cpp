/*
 * Checks which WorkspaceDoor a SessionEnvironment leads to, with the session filled in from
 * literals in a table. The same rows drive two tests: one compares the door with the expected one,
 * the other ties the pointer position to the session not being Wayland. A new row therefore has to
 * hold in both.
 */
#include <gtest/gtest.h>

#include "platform/linux/wayland/SessionEnvironment.h"

namespace velvane {
namespace {

struct SessionCase {
    const char* name;
    // Rows use designated initializers: a field that is left out keeps its default, and the named
    // ones must follow the order of declaration.
    SessionEnvironment session;
    WorkspaceDoor door;
};

class SessionEnvironmentTest : public testing::TestWithParam<SessionCase> {};

TEST_P(SessionEnvironmentTest, PicksTheDoorOfTheSession) {
    EXPECT_EQ(GetParam().session.workspaceDoor(), GetParam().door);
}

TEST_P(SessionEnvironmentTest, KnowsThePointerOnlyOutsideWayland) {
    const SessionEnvironment& session = GetParam().session;
    // The expected value comes from the same object, so this pins that the two answers are
    // opposites, not which of them a row gives.
    EXPECT_EQ(session.knowsPointerPosition(), !session.isWayland());
}

// Several rows hold conflicting clues and pin which one wins: the type "x11" beats a stray
// wayland-0, KDE on Wayland gives kwin although an X display is set, and a "tty" session with a
// sway socket gives sway.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionEnvironmentTest,
    testing::Values(
        SessionCase{"X11Session",
                    {.sessionType = "x11", .currentDesktop = "XFCE", .x11Display = ":0"},
                    WorkspaceDoor::x11},
        SessionCase{"X11SessionWithAStrayWaylandDisplay",
                    {.sessionType = "x11", .waylandDisplay = "wayland-0", .x11Display = ":0"},
                    WorkspaceDoor::x11},
        SessionCase{"Plasma",
                    {.sessionType = "wayland",
                     .currentDesktop = "KDE",
                     .waylandDisplay = "wayland-0",
                     .x11Display = ":1"},
                    WorkspaceDoor::kwin},
        SessionCase{"UbuntuGnome",
                    {.sessionType = "wayland",
                     .currentDesktop = "ubuntu:GNOME",
                     .waylandDisplay = "wayland-0"},
                    WorkspaceDoor::gnomeShell},
        SessionCase{"GnomeClassic",
                    {.sessionType = "wayland", .currentDesktop = "GNOME-Classic:GNOME"},
                    WorkspaceDoor::gnomeShell},
        SessionCase{"SwayByName",
                    {.sessionType = "wayland", .currentDesktop = "sway"},
                    WorkspaceDoor::sway},
        SessionCase{
            "SwayFromAConsole",
            {.sessionType = "tty", .waylandDisplay = "wayland-1", .swaySocket = "/run/s.sock"},
            WorkspaceDoor::sway},
        SessionCase{
            "OtherWlrootsCompositor",
            {.sessionType = "wayland", .currentDesktop = "Hyprland", .waylandDisplay = "wayland-1"},
            WorkspaceDoor::wlroots},
        SessionCase{
            "WaylandWithoutSessionType", {.waylandDisplay = "wayland-0"}, WorkspaceDoor::wlroots},
        SessionCase{"OnlyAnXDisplay", {.x11Display = ":0"}, WorkspaceDoor::x11},
        SessionCase{"NoDisplayAtAll", {.sessionType = "tty"}, WorkspaceDoor::none}),
    [](const testing::TestParamInfo<SessionCase>& sessionCase) {
        // GoogleTest builds the test's name from this, so names must be unique and made of
        // letters, digits and underscores.
        return std::string(sessionCase.param.name);
    });

}  // namespace
}  // namespace velvane
