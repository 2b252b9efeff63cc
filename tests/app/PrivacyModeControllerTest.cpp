#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/privacy/PrivacyModeController.h"
#include "core/PrivacyModeRecordCodec.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingPrivacyNotices.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/fakes/ScriptedScreenWatcher.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"

namespace velvane {
namespace {

using Log = std::vector<std::string>;
using CommandLine = testing::RecordingProcessRunner::CommandLine;

const CommandLine kIconsQuery{"/usr/bin/gsettings", "get", "org.mate.background",
                              "show-desktop-icons"};
const CommandLine kIconsHidden{"/usr/bin/gsettings", "set", "org.mate.background",
                               "show-desktop-icons", "false"};
const Log kHideChat{"hide(chat:10)"};
const Log kShowChat{"restore(1001)"};

// The private applications "chat" (running, visible) and "notes" (running, hidden by the
// user), and "editor", which is not private, on a MATE desktop whose icons are shown. Privacy
// mode is started as the application starts it.
class PrivacyModeControllerTest : public ::testing::Test {
  protected:
    PrivacyModeControllerTest() {
        change([](Preferences& p) { p.targetApps = {{"chat", "Chat"}, {"notes", "Notes"}}; });
        workspace.launch({.bundleID = "chat", .localizedName = "Chat Pro", .processID = 10});
        workspace.launch({.bundleID = "notes", .isHidden = true, .processID = 11});
        workspace.launch({.bundleID = "editor", .processID = 12});
        processes.answer(kIconsQuery, "true\n");
        launch();
    }

    void change(const std::function<void(Preferences&)>& edit) {
        Preferences preferences = store.load();
        edit(preferences);
        store.save(preferences);
    }

    // A new controller over the state database, started in the order the application's launch
    // starts it.
    PrivacyModeController& launch() {
        privacy = std::make_unique<PrivacyModeController>(PrivacyModeServices{
            .workspace = workspace,
            .store = store,
            .desktop = desktop,
            .mainQueue = mainQueue,
            .clock = clock,
            .notices = &notices,
            .screenWatcherQuery = &screenWatcher,
            .log = &systemLog,
            .loginSession = loginSession,
        });
        QObject::connect(privacy.get(), &PrivacyModeController::privacyModeChanged,
                         [this] { ++changes; });
        privacy->targetBundleIDs();
        privacy->resumePrivacyMode();
        privacy->observeReappearingApps();
        privacy->startShareDetection();
        return *privacy;
    }

    // The program started again on the same desktop, with the state the last run left.
    PrivacyModeController& restart() {
        privacy.reset();
        return launch();
    }

    void privacyModeOn() {
        privacy->hidePrivateApps();
        mainQueue.advance(1);
        workspace.clearRequests();
        changes = 0;
    }

    const Log& posted() const { return notices.notices(); }

    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    testing::InMemoryDefaultsDatabase desktopState;
    testing::FakeWorkspace workspace;
    testing::RecordingProcessRunner processes;
    DesktopContext desktop{processes, DesktopEnvironment::mate, desktopState,
                           "/nonexistent/Desktop"};
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    testing::RecordingPrivacyNotices notices;
    testing::ScriptedScreenWatcher screenWatcher;
    testing::RecordingSystemLog systemLog;
    // The boot and login session of the run.
    std::string loginSession = "boot-1/2";
    // How many times privacyModeChanged() was emitted.
    int changes = 0;
    std::unique_ptr<PrivacyModeController> privacy;
};

// ---- Private applications that come back

TEST_F(PrivacyModeControllerTest, AReappearingPrivateAppIsHiddenAgainAfterTwoTenths) {
    privacyModeOn();
    workspace.activate("chat", 10);
    mainQueue.advance(0.19);
    EXPECT_TRUE(workspace.requests().empty());

    mainQueue.advance(0.01);
    EXPECT_EQ(workspace.requests(), kHideChat);
    EXPECT_EQ(posted(), Log{"rehidden(Chat Pro, chat)"});
}

TEST_F(PrivacyModeControllerTest, OnlyTheFirstOfTwoReappearancesWithinFourSecondsPostsANotice) {
    privacyModeOn();
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_EQ(workspace.requests(), (Log{"hide(chat:10)", "hide(chat:10)"}));
    EXPECT_EQ(posted(), Log{"rehidden(Chat Pro, chat)"});

    // Four seconds after the first notice another one may come.
    mainQueue.advance(2);
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_EQ(posted().size(), 2U);
}

TEST_F(PrivacyModeControllerTest, WhileTheScreenIsWatchedAppsAreHiddenWithoutNoticeOrThrottle) {
    privacyModeOn();
    screenWatcher.setPresent(true);
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_EQ(workspace.requests(), kHideChat);
    EXPECT_TRUE(posted().empty());

    screenWatcher.setPresent(false);
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_EQ(posted(), Log{"rehidden(Chat Pro, chat)"})
        << "the silent re-hide did not start the four seconds";
}

TEST_F(PrivacyModeControllerTest, AppsThatAreNotPrivateOrAppearWhileOffAreLeftAlone) {
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    privacyModeOn();
    workspace.activate("editor", 12);
    mainQueue.advance(1);
    EXPECT_TRUE(workspace.requests().empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(PrivacyModeControllerTest,
       ANewWindowOfAHiddenPrivateAppIsHiddenAgainAndRestoredWithTheOthers) {
    privacyModeOn();
    const std::uint64_t late = workspace.openWindow("chat", 10);
    mainQueue.advance(0.19);
    EXPECT_FALSE(workspace.isMinimized(late));
    mainQueue.advance(0.01);
    EXPECT_TRUE(workspace.isMinimized(late));
    EXPECT_EQ(posted(), Log{"rehidden(Chat Pro, chat)"});

    workspace.clearRequests();
    privacy->restore();
    EXPECT_EQ(workspace.requests(), Log{"restore(1001," + std::to_string(late) + ")"});
}

struct NameCase {
    std::string name;
    std::optional<std::string> localizedName;
    bool stillPrivate;
    std::string expectedNotice;
};

class RehiddenNameTest : public PrivacyModeControllerTest,
                         public ::testing::WithParamInterface<NameCase> {};

TEST_P(RehiddenNameTest, TheNoticeNamesTheAppAsBestItCan) {
    const NameCase& c = GetParam();
    workspace.quit("chat");
    workspace.launch({.bundleID = "chat", .localizedName = c.localizedName, .processID = 20});
    mainQueue.advance(1);
    privacyModeOn();
    if (!c.stillPrivate) {
        change([](Preferences& p) { p.targetApps = {{"notes", "Notes"}}; });
    }
    workspace.activate("chat", 20);
    mainQueue.advance(1);
    EXPECT_EQ(posted(), Log{c.expectedNotice});
}

INSTANTIATE_TEST_SUITE_P(
    PrivacyMode, RehiddenNameTest,
    ::testing::Values(NameCase{"RunningName", "Chat Pro", true, "rehidden(Chat Pro, chat)"},
                      NameCase{"StoredName", std::nullopt, true, "rehidden(Chat, chat)"},
                      NameCase{"EmptyRunningName", "", true, "rehidden(Chat, chat)"},
                      NameCase{"Identifier", std::nullopt, false, "rehidden(chat, chat)"}),
    testing::CaseName());

// ---- Privacy mode across runs

TEST_F(PrivacyModeControllerTest, PrivacyModeSurvivesARestartAndRestoreThenBringsBackWhatItHid) {
    workspace.openWindow("chat", 10);
    workspace.focus(1002);
    privacyModeOn();
    EXPECT_TRUE(workspace.isMinimized(1001) && workspace.isMinimized(1002));

    EXPECT_TRUE(restart().isActive());
    EXPECT_TRUE(workspace.requests().empty()) << "starting changes no window";

    privacy->restore();
    EXPECT_EQ(workspace.requests(), (Log{"restore(1001,1002)", "focus(1002)"}));
    EXPECT_TRUE(workspace.isMinimized(1101)) << "what the user had minimized stays so";

    workspace.clearRequests();
    EXPECT_FALSE(restart().isActive()) << "Restore was kept too";
    EXPECT_TRUE(workspace.requests().empty());
}

TEST_F(PrivacyModeControllerTest, AResumedPrivacyModeStillHidesPrivateAppsThatComeBack) {
    privacyModeOn();
    restart();
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_EQ(workspace.requests(), kHideChat);
}

// A crash as the first window is about to be minimized: the record already on disk then names
// it, so the next start takes privacy mode over, hides what is still on screen and restores it.
struct CrashCase {
    std::string name;
    // Whether the window manager had acted on the request when the crash came.
    bool requestActed;
};

class CrashWhileHidingTest : public PrivacyModeControllerTest,
                             public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashWhileHidingTest, TheRecordOnDiskBeforeTheFirstRequestLetsTheNextStartRestore) {
    std::optional<std::string> onDisk;
    workspace.beforeHide = [&](const AppInstance&) {
        if (!onDisk) {
            onDisk = desktopState.data(PrivacyModeJournal::recordKey).value_or("");
        }
    };
    privacyModeOn();
    workspace.beforeHide = {};
    ASSERT_TRUE(onDisk.has_value());

    privacy.reset();
    desktopState.set(PrivacyModeJournal::recordKey, *onDisk);
    if (!GetParam().requestActed) {
        workspace.setHidden("chat", 10, false);
    }
    workspace.clearRequests();
    EXPECT_TRUE(launch().isActive()) << "the record on disk was: " << *onDisk;
    EXPECT_EQ(workspace.requests(), GetParam().requestActed ? Log{} : kHideChat)
        << "what was still on screen is hidden";

    workspace.clearRequests();
    privacy->restore();
    EXPECT_EQ(workspace.requests(), kShowChat);
    EXPECT_TRUE(workspace.isMinimized(1101)) << "what the user had minimized stays so";
}

INSTANTIATE_TEST_SUITE_P(PrivacyMode, CrashWhileHidingTest,
                         ::testing::Values(CrashCase{"BeforeTheWindowManagerActed", false},
                                           CrashCase{"AfterTheWindowManagerActed", true}),
                         testing::CaseName());

// A record that names an application that is not private (now, or ever) acts on nothing of it:
// the user's own minimized window stays so, and the application is not hidden when it comes
// forward. The log says what was left out.
TEST_F(PrivacyModeControllerTest, AResumedRecordActsOnlyOnTheApplicationsPrivateNow) {
    privacyModeOn();
    workspace.minimize(1201);
    PrivacyModeRecord record =
        PrivacyModeRecordCodec::decode(*desktopState.data(PrivacyModeJournal::recordKey)).value();
    record.engine.targets.push_back("editor");
    record.engine.hiddenByUs.insert("editor");
    record.engine.previousHidden["editor"] = false;
    record.hidden.windows["editor"] = {{1201, 12}};
    desktopState.set(PrivacyModeJournal::recordKey, *PrivacyModeRecordCodec::encode(record));
    systemLog.clear();

    EXPECT_TRUE(restart().isActive());
    EXPECT_EQ(systemLog.lines(), Log{"Velvane: el registro del modo privado nombraba aplicaciones "
                                     "que no son privadas, que se dejan fuera: editor"});
    workspace.activate("editor", 12);
    mainQueue.advance(1);
    EXPECT_TRUE(workspace.requests().empty()) << "editor is not hidden when it comes forward";
    workspace.minimize(1201);

    privacy->restore();
    EXPECT_EQ(workspace.requests(), kShowChat);
    EXPECT_TRUE(workspace.isMinimized(1201)) << "the user's own minimized window stays so";
}

// A compositor restarted on the same display (Velvane ended with it): the windows of the private
// processes that outlived it are back with new handles. Privacy mode is taken over by
// application and process, what came back on screen is hidden again, and Restore brings back
// what it hid, not the window the user had minimized.
struct CompositorRestartCase {
    std::string name;
    // Whether the windows came back minimized, as the compositor kept them, or on screen.
    bool cameBackMinimized;
    Log requestsAtStart;
};

class CompositorRestartTest : public PrivacyModeControllerTest,
                              public ::testing::WithParamInterface<CompositorRestartCase> {};

TEST_P(CompositorRestartTest, TakesPrivacyModeOverByApplicationAndProcess) {
    workspace.openWindow("chat", 10);
    privacyModeOn();
    ASSERT_TRUE(workspace.isMinimized(1001) && workspace.isMinimized(1002));
    privacy.reset();
    workspace.restartWindowSystem("fake-compositor 2 5", 5000);
    if (!GetParam().cameBackMinimized) {
        workspace.setHidden("chat", 10, false);
    }
    workspace.clearRequests();
    notices.clear();

    EXPECT_TRUE(launch().isActive());
    EXPECT_EQ(workspace.requests(), GetParam().requestsAtStart);
    EXPECT_EQ(posted(), Log{});

    workspace.clearRequests();
    privacy->restore();
    ASSERT_FALSE(workspace.requests().empty());
    EXPECT_EQ(workspace.requests().front(), "restore(6001,6002)");
    EXPECT_TRUE(workspace.isMinimized(6101)) << "what the user had minimized stays so";
}

INSTANTIATE_TEST_SUITE_P(
    PrivacyMode, CompositorRestartTest,
    ::testing::Values(CompositorRestartCase{"WindowsCameBackMinimized", true, {}},
                      CompositorRestartCase{"WindowsCameBackOnScreen", false, kHideChat}),
    testing::CaseName());

// Restore while the compositor's windows are out of reach (GNOME's extension disabled, as on a
// locked screen): the windows are kept and shown again once they come back into sight, in this
// run or the next.
struct UnreachedRestoreCase {
    std::string name;
    bool restartBetween;
};

class UnreachedRestoreTest : public PrivacyModeControllerTest,
                             public ::testing::WithParamInterface<UnreachedRestoreCase> {};

TEST_P(UnreachedRestoreTest, IsFinishedWhenTheWindowsAreBack) {
    privacyModeOn();
    workspace.setReachable(false);
    privacy->restore();
    EXPECT_FALSE(privacy->isActive());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(workspace.requests().empty());
    EXPECT_TRUE(workspace.isMinimized(1001));
    if (GetParam().restartBetween) {
        restart();
    }

    workspace.setReachable(true);
    workspace.activate("editor", 12);
    EXPECT_EQ(workspace.requests(), Log{"restore(1001)"});
    EXPECT_FALSE(workspace.isMinimized(1001));
    EXPECT_TRUE(workspace.isMinimized(1101)) << "what the user had minimized stays so";

    workspace.clearRequests();
    restart();
    workspace.activate("editor", 12);
    EXPECT_TRUE(workspace.requests().empty()) << "the restore is done for good";
}

INSTANTIATE_TEST_SUITE_P(PrivacyMode, UnreachedRestoreTest,
                         ::testing::Values(UnreachedRestoreCase{"InTheSameRun", false},
                                           UnreachedRestoreCase{"AfterARestart", true}),
                         testing::CaseName());

struct StaleRecordCase {
    std::string name;
    std::function<void(testing::FakeWorkspace&, testing::InMemoryDefaultsDatabase& state)>
        meanwhile;
    Log logLines;
    // The login session of the next run; empty: the same.
    std::string sessionAfter = {};
    // Privacy mode that this session had on ends without the user's word: they are told.
    Log notices = {};
};

class StaleRecordTest : public PrivacyModeControllerTest,
                        public ::testing::WithParamInterface<StaleRecordCase> {};

TEST_P(StaleRecordTest, StartsWithPrivacyModeOffAndHidesNothingLater) {
    privacyModeOn();
    GetParam().meanwhile(workspace, desktopState);
    if (!GetParam().sessionAfter.empty()) {
        loginSession = GetParam().sessionAfter;
    }
    systemLog.clear();
    notices.clear();

    EXPECT_FALSE(restart().isActive());
    EXPECT_EQ(systemLog.lines(), GetParam().logLines);
    EXPECT_EQ(posted(), GetParam().notices);
    notices.clear();
    restart();
    EXPECT_EQ(posted(), Log{}) << "told once";
    workspace.launch({.bundleID = "chat", .processID = 40});
    workspace.activate("chat", 40);
    mainQueue.advance(1);
    EXPECT_TRUE(workspace.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PrivacyMode, StaleRecordTest,
    ::testing::Values(
        StaleRecordCase{"FromAnotherDisplay",
                        [](testing::FakeWorkspace& apps, testing::InMemoryDefaultsDatabase&) {
                            apps.setDisplayName(":7");
                        },
                        {}},
        StaleRecordCase{"WhoseWindowsAreGone",
                        [](testing::FakeWorkspace& apps, testing::InMemoryDefaultsDatabase&) {
                            apps.quit("chat");
                        },
                        {"Velvane: el modo privado estaba activado, pero ya no existe ninguna de "
                         "las ventanas que ocultó; queda desactivado"},
                        "",
                        {"lost"}},
        StaleRecordCase{"WhoseProcessesAreGoneAfterACompositorRestart",
                        [](testing::FakeWorkspace& apps, testing::InMemoryDefaultsDatabase&) {
                            apps.quit("chat");
                            apps.restartWindowSystem("fake-compositor 2 5", 5000);
                        },
                        {"Velvane: el compositor se reinició desde el registro del modo privado; "
                         "sus ventanas se buscan por aplicación y proceso",
                         "Velvane: el modo privado estaba activado, pero ya no existe ninguna de "
                         "las ventanas que ocultó; queda desactivado"},
                        "",
                        {"lost"}},
        StaleRecordCase{"FromAnotherLoginSession",
                        [](testing::FakeWorkspace&, testing::InMemoryDefaultsDatabase&) {},
                        {},
                        "boot-1/7"},
        StaleRecordCase{"FromAnotherBoot",
                        [](testing::FakeWorkspace&, testing::InMemoryDefaultsDatabase&) {},
                        {},
                        "boot-2/2"},
        StaleRecordCase{"Damaged",
                        [](testing::FakeWorkspace&, testing::InMemoryDefaultsDatabase& state) {
                            state.set(PrivacyModeJournal::recordKey, "{\"format\":1,");
                        },
                        {"Velvane: estado del modo privado dañado, copia guardada en " +
                         std::string(PrivacyModeJournal::recordKey) + ".damaged-1"}}),
    testing::CaseName());

// ---- Automatic detection, the shortcut and the notices' answers

// What privacy mode does through a run of events: a screen share starting and ending (seen at
// the next tick of the share monitor), the shortcut, Undo in the "Privacy mode on" notice and
// Restore in the panel.
struct ModeCase {
    std::string name;
    AutoDetectMode mode;
    std::vector<std::string> events;
    // Privacy mode after each event, "on" or "off".
    std::vector<std::string> states;
    Log notices;
};

class PrivacyModeEventsTest : public PrivacyModeControllerTest,
                              public ::testing::WithParamInterface<ModeCase> {
  protected:
    void happen(const std::string& event) {
        if (event == "shareStarts" || event == "shareEnds") {
            screenWatcher.setPresent(event == "shareStarts");
            mainQueue.advance(ShareMonitor::interval);
        } else if (event == "shortcut") {
            privacy->toggleModeFromHotkey();
        } else if (event == "undo") {
            privacy->undo();
        } else if (event == "restore") {
            privacy->restore();
        }
        mainQueue.advance(1);
    }
};

TEST_P(PrivacyModeEventsTest, FollowsTheEventsAsTheStateTableSays) {
    const ModeCase& c = GetParam();
    change([&](Preferences& p) { p.autoDetectMode = c.mode; });
    std::vector<std::string> states;
    for (const std::string& event : c.events) {
        const bool activeBefore = privacy->isActive();
        const int changesBefore = changes;
        happen(event);
        states.push_back(privacy->isActive() ? "on" : "off");
        if (privacy->isActive() != activeBefore) {
            EXPECT_GT(changes, changesBefore) << "the change at " << event << " is announced";
        }
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(posted(), c.notices);
    EXPECT_EQ(std::count(processes.calls().begin(), processes.calls().end(), kIconsHidden), 0)
        << "detection never hides the desktop icons";
}

INSTANTIATE_TEST_SUITE_P(
    PrivacyMode, PrivacyModeEventsTest,
    ::testing::Values(ModeCase{"AShareTurnsItOnAndItsEndOff",
                               AutoDetectMode::activateAndNotify,
                               {"shareStarts", "shareEnds"},
                               {"on", "off"},
                               {"activated"}},
                      ModeCase{"TheShortcutBeforeAShareKeepsItOnAfterwards",
                               AutoDetectMode::activateAndNotify,
                               {"shortcut", "shareStarts", "shareEnds"},
                               {"on", "on", "on"},
                               {}},
                      ModeCase{"TheShortcutDuringAShareEndsIt",
                               AutoDetectMode::activateAndNotify,
                               {"shareStarts", "shortcut", "shareEnds", "shortcut"},
                               {"on", "off", "off", "on"},
                               {"activated"}},
                      ModeCase{"UndoEndsItAndTheShareEndingChangesNothing",
                               AutoDetectMode::activateAndNotify,
                               {"shareStarts", "undo", "shareEnds", "undo"},
                               {"on", "off", "off", "off"},
                               {"activated"}},
                      ModeCase{"RestoreForgetsThatADetectionTurnedItOn",
                               AutoDetectMode::activateAndNotify,
                               {"shareStarts", "restore", "shortcut", "shareEnds"},
                               {"on", "off", "on", "on"},
                               {"activated"}},
                      ModeCase{"PromptOnlyOnlyReminds",
                               AutoDetectMode::promptOnly,
                               {"shareStarts", "shareEnds"},
                               {"off", "off"},
                               {"prompt"}}),
    testing::CaseName());

TEST_F(PrivacyModeControllerTest, RevealInAReHiddenNoticeShowsTheAppAndKeepsPrivacyModeOn) {
    privacyModeOn();
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    ASSERT_EQ(posted(), Log{"rehidden(Chat Pro, chat)"});
    workspace.clearRequests();

    privacy->reveal("chat");
    EXPECT_EQ(workspace.requests(), Log{"restore(1001)"});
    EXPECT_TRUE(privacy->isActive());
    EXPECT_EQ(changes, 1) << "what privacy mode hides changed";
    workspace.clearRequests();
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_TRUE(workspace.requests().empty()) << "revealed until the next activation";
}

// A share detected while the windows are out of reach turns privacy mode on, so that the
// windows are hidden as soon as they are back, but says that it could not hide them.
TEST_F(PrivacyModeControllerTest,
       AShareWhileTheWindowsAreOutOfReachSaysPrivacyModeCouldNotHideThem) {
    workspace.setReachable(false);
    screenWatcher.setPresent(true);
    mainQueue.advance(ShareMonitor::interval);
    EXPECT_TRUE(privacy->isActive());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(posted(), Log{"unreached"});

    workspace.setReachable(true);
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_EQ(workspace.requests(), kHideChat) << "hidden once it is back in sight";
}

TEST_F(PrivacyModeControllerTest, WithAutomaticDetectionOffNothingIsPolled) {
    change([](Preferences& p) { p.autoDetectEnabled = false; });
    restart();
    screenWatcher.setPresent(true);
    mainQueue.advance(10);
    EXPECT_FALSE(privacy->isActive());
    EXPECT_EQ(mainQueue.pendingCount(), 0U);
}

}  // namespace
}  // namespace velvane
