#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/privacy/FixEverything.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingAppHiding.h"
#include "tests/support/fakes/RecordingProcessRunner.h"

namespace velvane {
namespace {

using CommandLine = testing::RecordingProcessRunner::CommandLine;
using Calls = std::vector<std::string>;
using Commands = std::vector<CommandLine>;

const CommandLine xfceQuery{"/usr/bin/xfconf-query", "-c", "xfce4-desktop", "-p",
                            "/desktop-icons/style"};
const CommandLine xfceHide{"/usr/bin/xfconf-query",
                           "-c",
                           "xfce4-desktop",
                           "-p",
                           "/desktop-icons/style",
                           "-n",
                           "-t",
                           "int",
                           "-s",
                           "0"};

// Private applications A (running, visible), B (running, hidden by the user) and C (not running).
class FixEverythingTest : public ::testing::Test {
  protected:
    FixEverythingTest() {
        apps.launch("A");
        apps.launch("B", /*hidden=*/true);
        Preferences preferences;
        preferences.targetApps = {{"A", "Alpha"}, {"B", "Beta"}, {"C", "Gamma"}};
        store.save(preferences);
    }

    void change(void (*edit)(Preferences&)) {
        Preferences preferences = store.load();
        edit(preferences);
        store.save(preferences);
    }

    bool fixEverything(DesktopEnvironment desktop = DesktopEnvironment::xfce) {
        return FixEverything::run(engine, store, {runner, desktop, state, "/nonexistent"});
    }

    testing::RecordingAppHiding apps;
    HideEngine engine{apps};
    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    testing::RecordingProcessRunner runner;
    testing::InMemoryDefaultsDatabase state;
};

TEST_F(FixEverythingTest, TurnsPrivacyModeOnOverTheStoredAppsAndHidesTheIcons) {
    EXPECT_TRUE(fixEverything());
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(apps.calls(), (Calls{"isRunning(A)", "isHidden(A)", "isRunning(B)", "isHidden(B)",
                                   "isRunning(C)", "hide(A)"}));
    EXPECT_EQ(runner.calls(), (Commands{xfceQuery, xfceQuery, xfceHide}));
}

TEST_F(FixEverythingTest, PrivacyModeAlreadyOnLeavesTheEngineAsItIs) {
    engine.activate({"B"});
    apps.clearCalls();
    fixEverything();
    EXPECT_EQ(apps.calls(), Calls{});

    // The records are still those of the first activation: A was never hidden by it.
    engine.deactivate();
    EXPECT_EQ(apps.calls(), Calls{});
    EXPECT_FALSE(apps.hidden("A"));
}

TEST_F(FixEverythingTest, IconsAlreadyHiddenRunOnlyTheQuery) {
    runner.answer(xfceQuery, "0\n");
    fixEverything();
    EXPECT_EQ(runner.calls(), Commands{xfceQuery});
}

TEST_F(FixEverythingTest, WithoutHidingTheDesktopNoDesktopSettingIsTouched) {
    change([](Preferences& preferences) { preferences.hideFinderWithFixEverything = false; });
    EXPECT_TRUE(fixEverything());
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(runner.calls(), Commands{});
    EXPECT_EQ(state.writeCount(), 0);
}

TEST_F(FixEverythingTest, OnAnotherDesktopOnlyPrivacyModeIsTurnedOn) {
    EXPECT_TRUE(fixEverything(DesktopEnvironment::other));
    EXPECT_TRUE(engine.isActive());
    EXPECT_TRUE(apps.hidden("A"));
    EXPECT_EQ(runner.calls(), Commands{});
}

TEST_F(FixEverythingTest, NoPrivateAppsStillTurnsPrivacyModeOn) {
    change([](Preferences& preferences) { preferences.targetApps.clear(); });
    fixEverything();
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(apps.calls(), Calls{});
}

struct NotificationCase {
    std::string name;
    bool checkNotifications;
    bool notificationsMarkedHandled;
    bool notificationsMayAppear;
};

class FixEverythingNotificationTest : public FixEverythingTest,
                                      public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(FixEverythingNotificationTest, AnswersWhetherNotificationsMayStillAppear) {
    Preferences preferences = store.load();
    preferences.checkNotifications = GetParam().checkNotifications;
    preferences.notificationsMarkedHandled = GetParam().notificationsMarkedHandled;
    store.save(preferences);
    EXPECT_EQ(fixEverything(), GetParam().notificationsMayAppear);
}

INSTANTIATE_TEST_SUITE_P(Preferences, FixEverythingNotificationTest,
                         ::testing::Values(NotificationCase{"Defaults", true, false, true},
                                           NotificationCase{"MarkedHandled", true, true, false},
                                           NotificationCase{"CheckingOff", false, false, false},
                                           NotificationCase{"CheckingOffAndHandled", false, true,
                                                            false}),
                         testing::CaseName());

}  // namespace
}  // namespace velvane
