/*
 * Runs privacy mode against real windows in KWin and judges it by the minimized state that KWin
 * reports back. Clients are started and waited for, Fix Everything or the hide engine then hides
 * the private ones, and the tests check that unrelated windows and those the user had minimized
 * are left alone. Where windows appear or are activated later, a WorkspaceObserver passes the
 * application's id to the engine, which applies the hiding again. What the user does is played by
 * a script inside KWin, so it reaches Velvane only as KWin's reports.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/privacy/WorkspaceObserver.h"
#include "tests/linux/CompositorPrivacyModeTest.h"
#include "tests/linux/KWinFixture.h"
#include "tests/support/CaseName.h"

namespace velvane::testing {
namespace {

using Names = std::vector<std::string>;

// Lower case because KWin lowers the class of X11 windows: the clients are started as "PrivX" and
// must still match this id.
constexpr const char* kPrivateX = "privx";

// Privacy mode as the application runs it: Fix Everything and the hide engine over
// SystemAppHiding over the workspace of KWin's windows, with a native Wayland application and
// an XWayland one, each named by a desktop entry.
class KWinPrivacyModeTest : public CompositorPrivacyModeTest<KWinFixture> {
  protected:
    // Each id becomes the name of an entry file. Debian's xterm entry is there as a rival to the
    // private one, for the test in which both could claim the same window.
    void writeDesktopEntries() override {
        writeDesktopEntry(kWaylandAppID, "Name=Weston Terminal\n");
        writeDesktopEntry(kPrivateX, "Name=Private X\n");
        writeDesktopEntry(privateXtermID, privateXtermEntry);
        writeDesktopEntry(debianXtermID, debianXtermEntry);
    }

    // Finds the window by its process, so it acts on whatever that process has open. The wait
    // makes sure the state has been reported before a test hides anything; otherwise the window
    // could pass for one that was still on screen.
    void minimizeAsTheUser(const CompositorWindow& window) {
        actAsTheUser(window.hints.processID, "c.minimized = true;");
        ASSERT_TRUE(waitUntil([&] { return isMinimized(window.id); }));
    }

    // A window that is no longer listed does not count as minimized, so one that closed makes this
    // false and noneMinimized() true.
    bool allMinimized(const std::vector<CompositorWindow>& list) {
        return std::all_of(list.begin(), list.end(),
                           [&](const CompositorWindow& w) { return isMinimized(w.id); });
    }

    bool noneMinimized(const std::vector<CompositorWindow>& list) {
        return std::none_of(list.begin(), list.end(),
                            [&](const CompositorWindow& w) { return isMinimized(w.id); });
    }
};

const std::vector<TargetApp> kTargets = {{kWaylandAppID, "Weston Terminal"},
                                         {kPrivateX, "Private X"}};

TEST_F(KWinPrivacyModeTest, HidesBothKindsAndRestoreLeavesTheUsersMinimizedWindowMinimized) {
    const CompositorWindow native = waitForWindowOf(startWaylandClient());
    // This and the next client share one class but are two processes, so one application has a
    // window on screen and another that the user put away.
    const CompositorWindow shown = waitForWindowOf(startX11Client("PrivX"));
    const CompositorWindow minimizedByUser = waitForWindowOf(startX11Client("PrivX"));
    const CompositorWindow other = waitForWindowOf(startX11Client("Other"));
    minimizeAsTheUser(minimizedByUser);
    // Both processes must be counted under the one id before hiding starts, or the checks below
    // would say nothing about the second.
    ASSERT_EQ(workspace->runningApplications(kPrivateX).size(), 2u);

    fixEverything(kTargets);
    // The window the user minimized is left out, since its state cannot show whether the hiding
    // has happened.
    ASSERT_TRUE(waitUntil([&] {
        return allMinimized({native, shown});
    })) << "a private window stayed on screen";
    EXPECT_EQ(hiding->isHidden(kWaylandAppID), true);
    EXPECT_EQ(hiding->isHidden(kPrivateX), true);
    EXPECT_FALSE(isMinimized(other.id));

    engine->deactivate();
    // The two hidden windows coming back marks the point at which Restore has taken effect; only
    // then does it mean something that the user's window is still minimized.
    ASSERT_TRUE(waitUntil([&] {
        return noneMinimized({native, shown});
    })) << "Restore left a window hidden";
    EXPECT_TRUE(isMinimized(minimizedByUser.id))
        << "Restore showed a window the user had minimized";
    EXPECT_FALSE(isMinimized(other.id));
}

// A private window of either kind that the user activates while privacy mode is on.
struct ActivatedCase {
    std::string name;
    // Chooses both the client to start and the id it is expected under, which have to agree.
    bool native;
};

class KWinPrivacyModeActivationTest : public KWinPrivacyModeTest,
                                      public ::testing::WithParamInterface<ActivatedCase> {};

TEST_P(KWinPrivacyModeActivationTest, APrivateWindowActivatedWhileHiddenIsHiddenAgain) {
    WorkspaceObserver observer(*workspace);
    Names appeared;
    // Records the report before passing it on, so a failure can be told apart: either the
    // activation was never reported, or it was reported and the window was not hidden again.
    observer.onAppAppeared = [&](const std::string& bundleID) {
        appeared.push_back(bundleID);
        engine->reapply(bundleID);
    };
    observer.start();
    const CompositorWindow target =
        waitForWindowOf(GetParam().native ? startWaylandClient() : startX11Client("PrivX"));
    const CompositorWindow other = waitForWindowOf(startX11Client("Other"));
    const std::string bundleID = GetParam().native ? kWaylandAppID : kPrivateX;

    fixEverything(kTargets);
    ASSERT_TRUE(waitUntil([&] { return isMinimized(target.id); }));
    // The window's first appearance may already have been recorded. If that stayed, the wait below
    // would succeed before the activation had been reported at all.
    appeared.clear();

    // Restores and activates in a single script, as a click on a task bar entry would.
    actAsTheUser(target.hints.processID, "c.minimized = false; workspace.activeClient = c;");
    ASSERT_TRUE(waitUntil([&] {
        return std::find(appeared.begin(), appeared.end(), bundleID) != appeared.end();
    })) << "the activation was not reported: "
        << ::testing::PrintToString(appeared);
    // Means something only after the report has been seen: before that, the minimized state left
    // by Fix Everything could still be the one listed, and the check would pass at once.
    EXPECT_TRUE(waitUntil([&] { return isMinimized(target.id); }))
        << "the activated private window stayed on screen";
    EXPECT_EQ(hiding->isHidden(bundleID), true);
    EXPECT_FALSE(isMinimized(other.id));
}

INSTANTIATE_TEST_SUITE_P(Kinds, KWinPrivacyModeActivationTest,
                         ::testing::Values(ActivatedCase{"NativeWayland", true},
                                           ActivatedCase{"XWayland", false}),
                         testing::CaseName());

TEST_F(KWinPrivacyModeTest, AnApplicationLaunchedDuringPrivacyModeIsHidden) {
    WorkspaceObserver observer(*workspace);
    observer.onAppAppeared = [&](const std::string& bundleID) { engine->reapply(bundleID); };
    observer.start();
    waitForWindowOf(startX11Client("Other"));
    // The terminal is not running yet, so there is nothing to hide at this moment. Its window can
    // only be hidden later, through the observer and reapply().
    engine->activate({kWaylandAppID});

    const CompositorWindow late = waitForWindowOf(startWaylandClient());
    EXPECT_TRUE(waitUntil([&] { return isMinimized(late.id); })) << "the new window stayed";
    EXPECT_EQ(hiding->isHidden(kWaylandAppID), true);
}

// KWin gives the class lower-cased ("velxterm") and the instance as it is ("xterm", which
// matches Debian's StartupWMClass=XTerm without regard to case): the class decides.
TEST_F(KWinPrivacyModeTest, AnXtermOfAPrivateClassIsHiddenBesideDebiansXtermEntry) {
    const CompositorWindow privateXterm = waitForWindowOf(startX11Client(privateXtermID));
    const CompositorWindow other = waitForWindowOf(startX11Client("Other"));
    // Shows that the window is counted under the private id before anything is hidden, so a wrong
    // match with Debian's entry fails here and not as a puzzling timeout below.
    ASSERT_EQ(workspace->runningApplications(privateXtermID).size(), 1u);

    fixEverything({{privateXtermID, "VelXTerm"}});
    // Waits for as long as KWin runs and not for a fixed time, so a slow machine does not fail the
    // test.
    EXPECT_TRUE(waitForKWin([&] { return isMinimized(privateXterm.id); }))
        << "the private xterm stayed on screen";
    EXPECT_FALSE(isMinimized(other.id));
    engine->deactivate();
    EXPECT_TRUE(waitForKWin([&] { return !isMinimized(privateXterm.id); }));
}

// The script unloaded behind Velvane's back (as `unloadScript velvane-windows` does) is missed
// without any other call, loaded again and said so, and a private window that opens meanwhile is
// hidden.
TEST_F(KWinPrivacyModeTest, AnUnloadedScriptIsLoadedAgainAndNewPrivateWindowsAreHidden) {
    WorkspaceObserver observer(*workspace);
    observer.onAppAppeared = [&](const std::string& bundleID) { engine->reapply(bundleID); };
    observer.start();
    const CompositorWindow other = waitForWindowOf(startX11Client("Other"));
    // No private window is open yet; this only puts privacy mode in force for those that come.
    fixEverything(kTargets);

    // Goes through the test's harness and not through KWinWindows, which therefore has to notice
    // the loss by itself.
    kwin->unloadScript(KWinWindows::scriptName);
    // The log line has to come first. Right after the unloading available() may still hold from
    // before, and the next wait would then end without the script having been loaded again.
    EXPECT_TRUE(waitForKWin([&] { return logHas("ya no está cargado en KWin"); }))
        << ::testing::PrintToString(log.lines());
    ASSERT_TRUE(waitForKWin([&] { return windows->available(); }));
    // Reported by the newly loaded script, so hiding it shows that reports reach the observer and
    // the engine again.
    const CompositorWindow late = waitForWindowOf(startX11Client("PrivX"));
    EXPECT_TRUE(waitForKWin([&] { return isMinimized(late.id); }))
        << "the window that opened after the script was unloaded stayed on screen";
    EXPECT_FALSE(isMinimized(other.id));
}

}  // namespace
}  // namespace velvane::testing
