/*
 * Runs privacy mode against a real sway and checks the outcome by asking the harness which windows
 * are in the scratchpad, sway's counterpart of minimizing. Test windows are started first, then
 * fixEverything or engine->activate hides the private ones and engine->deactivate restores them.
 * Sway changes its tree asynchronously, so results are mostly polled with waitForSway. Where
 * windows appear during privacy mode, a WorkspaceObserver passes the bundle ID to engine->reapply.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/privacy/WorkspaceObserver.h"
#include "platform/linux/wayland/CompositorSystemInfo.h"
#include "tests/linux/CompositorPrivacyModeTest.h"
#include "tests/linux/SwayFixture.h"

namespace velvane::testing {
namespace {

using Windows = std::vector<std::uint64_t>;

// Privacy mode as the application runs it on sway: Fix Everything and the hide engine over
// SystemAppHiding over the compositor workspace over sway's IPC, with weston-terminal and xterm
// as private applications.
class SwayPrivacyModeTest : public CompositorPrivacyModeTest<SwayFixture> {
  protected:
    void writeDesktopEntries() override {
        writeDesktopEntry(terminalID, "Name=Terminal\nExec=weston-terminal\n");
        writeDesktopEntry(privateXtermID, privateXtermEntry);
        writeDesktopEntry(debianXtermID, debianXtermEntry);
    }

    // Goes to sway directly, past the hide engine, so the engine must discover by itself that this
    // window was already hidden. The fatal assertion leaves only this helper, not the calling
    // test.
    void minimizeAsTheUser(std::uint64_t window) {
        ASSERT_TRUE(harness->command("[con_id=" + std::to_string(window) + "] move scratchpad"));
    }

    // Asks the harness afresh on each call, so it can serve as a polled condition.
    bool allHidden(const Windows& list) {
        return std::all_of(list.begin(), list.end(),
                           [&](std::uint64_t w) { return harness->inScratchpad(w); });
    }

    bool noneHidden(const Windows& list) {
        return std::none_of(list.begin(), list.end(),
                            [&](std::uint64_t w) { return harness->inScratchpad(w); });
    }
};

TEST_F(SwayPrivacyModeTest, BothKindsOfWindowAreHiddenAndRestoreBringsBackExactlyThose) {
    const auto terminal = startTerminal();
    const auto diary = startXterm("Diary");
    // A second window of the same private application. It is in the scratchpad before privacy mode
    // begins, so Restore has to decide by window and not by application: diary comes back, this
    // one stays.
    const auto diaryMinimizedByUser = startXterm("Diary");
    const auto other = startXterm("Other");
    minimizeAsTheUser(diaryMinimizedByUser);
    // The focus must have settled on other before hiding starts, because the end of the test
    // expects it there again.
    waitUntilFocused(other);

    fixEverything({{terminalID, "Terminal"}, {"Diary", "Diary"}});
    ASSERT_TRUE(waitForSway([&] {
        return allHidden({terminal, diary, diaryMinimizedByUser});
    })) << "a private window stayed on screen";
    EXPECT_FALSE(harness->inScratchpad(other));
    EXPECT_EQ(hiding->isHidden(terminalID), true);
    EXPECT_EQ(hiding->isHidden("Diary"), true);

    engine->deactivate();
    ASSERT_TRUE(waitForSway([&] {
        return noneHidden({terminal, diary});
    })) << "Restore left a window hidden";
    EXPECT_TRUE(harness->inScratchpad(diaryMinimizedByUser))
        << "Restore showed a window the user had minimized";
    // Sway makes a window floating when it moves it to the scratchpad, so a tiled window has to be
    // tiled again explicitly.
    EXPECT_FALSE(harness->isFloating(terminal));
    EXPECT_FALSE(harness->isFloating(diary));
    EXPECT_TRUE(waitForSway([&] { return harness->focusedWindow() == other; }))
        << "the focus goes back to the window that had it";
}

TEST_F(SwayPrivacyModeTest, APrivateWindowShownWhilePrivacyModeIsOnIsHiddenAgain) {
    WorkspaceObserver observer(*workspace);
    // The link between seeing an application and hiding it. It is set before start so that no
    // report finds the callback empty.
    observer.onAppAppeared = [&](const std::string& bundleID) { engine->reapply(bundleID); };
    observer.start();
    const auto terminal = startTerminal();
    const auto diary = startXterm("Diary");
    const auto other = startXterm("Other");
    waitUntilFocused(other);

    fixEverything({{terminalID, "Terminal"}, {"Diary", "Diary"}});
    ASSERT_TRUE(waitForSway([&] { return allHidden({terminal, diary}); }));
    for (const auto window : {terminal, diary}) {
        // Brings the window back behind the engine's back; the observer has to notice and have it
        // hidden again.
        ASSERT_TRUE(harness->command("[con_id=" + std::to_string(window) + "] scratchpad show"));
        EXPECT_TRUE(waitForSway([&] { return harness->inScratchpad(window); }))
            << "window " << window << " stayed on screen";
    }

    engine->deactivate();
    EXPECT_TRUE(waitForSway([&] { return noneHidden({terminal, diary}); }));
}

TEST_F(SwayPrivacyModeTest, AnApplicationLaunchedDuringPrivacyModeIsHiddenAndStaysHidden) {
    WorkspaceObserver observer(*workspace);
    observer.onAppAppeared = [&](const std::string& bundleID) { engine->reapply(bundleID); };
    observer.start();
    startXterm("Other");
    // The terminal is not running yet, so there is no window of it to remember as visible.
    engine->activate({terminalID});

    const auto terminal = startTerminal();
    ASSERT_TRUE(waitForSway([&] { return harness->inScratchpad(terminal); }));
    engine->deactivate();
    // Restoring shows only what was visible when privacy mode began.
    const auto marker = startXterm("Marker");
    // The check below expects that nothing happens, which cannot be polled for. Waiting until a
    // newer window has the focus gives a mistaken restore time to show first.
    waitUntilFocused(marker);
    EXPECT_TRUE(harness->inScratchpad(terminal));
}

TEST_F(SwayPrivacyModeTest, RestoreAfterSwayWentAwayDoesNothingAndTheLevelFollowsSway) {
    CompositorSystemInfo level(*windows);
    // The reported level stands for the connection: 14 while sway answers, 13 once it is gone, and
    // 14 again after it returns.
    EXPECT_EQ(level.systemMajorVersion(), 14);
    startTerminal();
    fixEverything({{terminalID, "Terminal"}});
    EXPECT_EQ(hiding->isHidden(terminalID), true);

    clients.clear();
    harness->stop();
    ASSERT_TRUE(waitUntil([&] { return level.systemMajorVersion() == 13; }));
    // With no compositor left to ask, deactivate must still end privacy mode and leave the engine
    // inactive.
    engine->deactivate();
    EXPECT_FALSE(engine->isActive());
    EXPECT_FALSE(hiding->isRunning(terminalID));
    EXPECT_TRUE(logged("se perdió la conexión")) << ::testing::PrintToString(log.lines());

    harness->start();
    EXPECT_TRUE(waitForSway([&] { return level.systemMajorVersion() == 14; }));
}

TEST_F(SwayPrivacyModeTest, AnXtermOfAPrivateClassIsHiddenBesideDebiansXtermEntry) {
    // Two desktop entries are written for xterm. The window's class has to lead to the private
    // one, although both windows run the same program.
    const auto privateXterm = startXterm(privateXtermID);
    const auto other = startXterm("Other");
    waitUntilFocused(other);

    fixEverything({{privateXtermID, "VelXTerm"}});
    EXPECT_TRUE(waitForSway([&] { return harness->inScratchpad(privateXterm); }))
        << "the private xterm stayed on screen";
    EXPECT_FALSE(harness->inScratchpad(other));
    engine->deactivate();
    EXPECT_TRUE(waitForSway([&] { return !harness->inScratchpad(privateXterm); }));
}

}  // namespace
}  // namespace velvane::testing
