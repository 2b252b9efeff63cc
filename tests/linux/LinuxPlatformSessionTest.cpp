// The platform picks the door to other windows from the session it runs in: here sway's IPC, the
// wlroots protocol on the same sway, and a Wayland session whose compositor cannot be reached.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/LinuxPlatform.h"
#include "tests/linux/SwayFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace velvane::testing {
namespace {

using LinuxPlatformOnSwayTest = SwayFixture;

bool lists(Workspace& workspace, std::uint64_t window) {
    const std::vector<AppInstance> running = workspace.runningApplications();
    return std::any_of(running.begin(), running.end(), [&](const AppInstance& instance) {
        return std::find(instance.windows.begin(), instance.windows.end(), window) !=
               instance.windows.end();
    });
}

TEST_F(LinuxPlatformOnSwayTest, ASwaySessionSeesAndHidesWindowsThroughSwaysSocket) {
    ScopedEnvironment type{"XDG_SESSION_TYPE", "wayland"};
    ScopedEnvironment desktop{"XDG_CURRENT_DESKTOP", "sway"};
    const auto diary = startXterm("Diary");
    LinuxPlatform platform;

    EXPECT_FALSE(platform.knowsPointerPosition());
    EXPECT_EQ(platform.systemInfo().systemMajorVersion(), 14);
    Workspace& workspace = platform.workspace();
    EXPECT_EQ(workspace.displayName(), harness->waylandDisplay());
    ASSERT_TRUE(waitUntil([&] { return lists(workspace, diary); }));
    for (const AppInstance& instance : workspace.runningApplications()) {
        workspace.hide(instance);
    }
    EXPECT_TRUE(waitUntil([&] { return harness->inScratchpad(diary); }))
        << "sway's own scratchpad holds the hidden window";
}

// sway offers no shortcut portal and lets no client grab keys; the user binds the command.
TEST_F(LinuxPlatformOnSwayTest, AWaylandSessionWithoutAShortcutPortalSaysTheShortcutIsUnavailable) {
    ScopedEnvironment type{"XDG_SESSION_TYPE", "wayland"};
    ScopedEnvironment desktop{"XDG_CURRENT_DESKTOP", "sway"};
    LinuxPlatform platform;

    GlobalShortcutService& shortcuts = platform.globalShortcuts();
    shortcuts.define("togglePrivacy", KeyCombination{.key = "h", .control = true, .alt = true});
    EXPECT_TRUE(waitUntil(
        [&] { return shortcuts.failure("togglePrivacy") == ShortcutFailure::unavailable; }));
}

// Another wlroots compositor: its foreign-toplevel protocol, which sway offers too.
TEST_F(LinuxPlatformOnSwayTest, AnotherWlrootsSessionSeesWindowsThroughTheToplevelProtocol) {
    ScopedEnvironment type{"XDG_SESSION_TYPE", "wayland"};
    ScopedEnvironment desktop{"XDG_CURRENT_DESKTOP", "Hyprland"};
    ScopedEnvironment socket{"SWAYSOCK", std::nullopt};
    const auto terminal = startTerminal();
    LinuxPlatform platform;

    // The protocol is offered once the compositor's globals have been read on the event loop.
    EXPECT_TRUE(waitUntil([&] { return platform.systemInfo().systemMajorVersion() == 14; }));
    Workspace& workspace = platform.workspace();
    EXPECT_TRUE(waitUntil([&] { return !workspace.runningApplications().empty(); }))
        << "the toplevel of window " << terminal << " is listed";
}

TEST(LinuxPlatformSessionTest, AWaylandSessionWithoutAReachableCompositorSeesNoWindow) {
    ScopedEnvironment type{"XDG_SESSION_TYPE", "wayland"};
    ScopedEnvironment desktop{"XDG_CURRENT_DESKTOP", "Hyprland"};
    ScopedEnvironment display{"WAYLAND_DISPLAY", "velvane-absent-" + std::to_string(::getpid())};
    ScopedEnvironment socket{"SWAYSOCK", std::nullopt};
    LinuxPlatform platform;

    EXPECT_EQ(platform.systemInfo().systemMajorVersion(), 13);
    EXPECT_TRUE(platform.workspace().runningApplications().empty());
    EXPECT_FALSE(platform.workspace().focusedWindow().has_value());
}

}  // namespace
}  // namespace velvane::testing
