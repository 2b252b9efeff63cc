#include <algorithm>

#include <gtest/gtest.h>

#include "Velvane/privacy/SystemAppHiding.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"

namespace velvane {
namespace {

using Requests = std::vector<std::string>;
using Windows = std::vector<std::uint64_t>;

AppInstance instance(const std::string& id, std::int64_t pid, bool hidden = false) {
    return AppInstance{.bundleID = id, .localizedName = id, .isHidden = hidden, .processID = pid};
}

// "signal" runs as two processes: 10 with the windows 1001 and 1002, 11 with 1101. "org.other"
// (5, window 501) lies between them in the stack, which runs 1001, 1002, 501, 1101 upwards.
class SystemAppHidingTest : public ::testing::Test {
  protected:
    void launchSignalTwice() {
        workspace.launch(instance("signal", 10));
        workspace.openWindow("signal", 10);
        workspace.launch(instance("org.other", 5));
        workspace.launch(instance("signal", 11));
        workspace.clearRequests();
    }

    bool minimized(const Windows& windows) const {
        return std::all_of(windows.begin(), windows.end(),
                           [&](std::uint64_t w) { return workspace.isMinimized(w); });
    }

    testing::FakeWorkspace workspace;
    SystemAppHiding hiding{workspace};
};

TEST_F(SystemAppHidingTest, AnApplicationThatDoesNotRunIsNeitherRunningNorHiddenAndIsLeftAlone) {
    workspace.launch(instance("org.other", 1));
    workspace.clearRequests();
    EXPECT_FALSE(hiding.isRunning("org.mozilla.firefox"));
    EXPECT_EQ(hiding.isHidden("org.mozilla.firefox"), std::nullopt);
    hiding.hide("org.mozilla.firefox");
    hiding.unhide("org.mozilla.firefox");
    EXPECT_EQ(workspace.requests(), Requests{});
}

// Which of the three windows of "signal" the user minimized before, and whether the
// application then counts as hidden.
struct MinimizedCase {
    std::string name;
    Windows minimizedByUser;
    bool hidden;
    Requests hideRequests;
    Requests unhideRequests;
    Windows restored;
};

class SystemAppHidingMinimizedTest : public SystemAppHidingTest,
                                     public ::testing::WithParamInterface<MinimizedCase> {};

TEST_P(SystemAppHidingMinimizedTest, HidesEveryVisibleWindowAndRestoresOnlyThose) {
    const MinimizedCase& c = GetParam();
    launchSignalTwice();
    for (std::uint64_t window : c.minimizedByUser) {
        workspace.minimize(window);
    }
    EXPECT_EQ(hiding.isHidden("signal"), c.hidden);

    hiding.hide("signal");
    EXPECT_EQ(workspace.requests(), c.hideRequests);
    EXPECT_TRUE(minimized({1001, 1002, 1101}));
    EXPECT_EQ(hiding.isHidden("signal"), true);
    EXPECT_FALSE(workspace.isMinimized(501));

    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(), c.unhideRequests);
    EXPECT_TRUE(minimized(c.minimizedByUser)) << "what the user minimized stays minimized";
    for (std::uint64_t window : c.restored) {
        EXPECT_FALSE(workspace.isMinimized(window)) << window;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemAppHidingMinimizedTest,
    ::testing::Values(
        MinimizedCase{"NoneMinimized",
                      {},
                      false,
                      {"hide(signal:10)", "hide(signal:11)"},
                      {"restore(1001,1002,1101)"},
                      {1001, 1002, 1101}},
        MinimizedCase{"FirstProcessMinimized",
                      {1001, 1002},
                      false,
                      {"hide(signal:11)"},
                      {"restore(1101)"},
                      {1101}},
        MinimizedCase{"SecondProcessMinimized",
                      {1101},
                      false,
                      {"hide(signal:10)"},
                      {"restore(1001,1002)"},
                      {1001, 1002}},
        MinimizedCase{
            "OneWindowOfEach", {1002, 1101}, false, {"hide(signal:10)"}, {"restore(1001)"}, {1001}},
        MinimizedCase{"AllMinimized", {1001, 1002, 1101}, true, {}, {}, {}}),
    testing::CaseName());

TEST_F(SystemAppHidingTest, RestoreKeepsTheStackingOrderAndGivesTheFocusBack) {
    launchSignalTwice();
    workspace.focus(1002);
    hiding.hide("signal");
    workspace.focus(501);

    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(), (Requests{"restore(1001,1002,1101)", "focus(1002)"}));
    EXPECT_EQ(workspace.frontmostApplication()->processID, 10);
}

TEST_F(SystemAppHidingTest, FocusOnAnotherApplicationStaysWhereItIs) {
    launchSignalTwice();
    workspace.focus(501);
    hiding.hide("signal");

    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(), (Requests{"restore(1001,1002,1101)"}));
    EXPECT_EQ(workspace.focusedWindow(), 501u);
}

TEST_F(SystemAppHidingTest, TheFocusIsNotedOnceUntilForgotten) {
    launchSignalTwice();
    workspace.launch(instance("mail", 20));
    workspace.focus(501);
    hiding.hide("signal");
    // Focused during privacy mode, then hidden again: not the window focused before.
    workspace.focus(2001);
    hiding.hide("mail");
    EXPECT_EQ(hiding.record().focusedWindow, 501u);

    hiding.unhide("mail");
    hiding.unhide("signal");
    hiding.forgetFocus();
    workspace.focus(2001);
    hiding.hide("mail");
    EXPECT_EQ(hiding.record().focusedWindow, 2001u);
}

TEST_F(SystemAppHidingTest, WindowsThatOpenWhileHiddenAreHiddenAndRestoredWithTheOthers) {
    launchSignalTwice();
    hiding.hide("signal");
    const std::uint64_t late = workspace.openWindow("signal", 11);
    EXPECT_EQ(hiding.isHidden("signal"), false) << "the new window shows";

    workspace.clearRequests();
    hiding.hide("signal");
    EXPECT_EQ(workspace.requests(), Requests{"hide(signal:11)"});
    EXPECT_TRUE(workspace.isMinimized(late));

    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(),
              Requests{"restore(1001,1002,1101," + std::to_string(late) + ")"});
}

TEST_F(SystemAppHidingTest, WindowsThatClosedOrWereShownMeanwhileAreNotRestored) {
    launchSignalTwice();
    hiding.hide("signal");
    workspace.closeWindow(1002);
    workspace.activate("signal", 11);

    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(), Requests{"restore(1001)"});
    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(), Requests{}) << "nothing is restored twice";
}

TEST_F(SystemAppHidingTest, AResumedRecordKeepsOnlyWindowsOfTheSameApplicationAndProcess) {
    launchSignalTwice();
    workspace.launch(instance("mail", 20));
    workspace.minimize(1001);
    workspace.minimize(1101);
    workspace.minimize(2001);
    const HiddenWindowsRecord earlier{{{"signal", {{1001, 10}, {1101, 99}, {4242, 10}}},
                                       {"gone", {{7001, 70}}},
                                       {"mail", {{501, 5}}}},
                                      1001};

    EXPECT_TRUE(hiding.resume(earlier));
    EXPECT_EQ(hiding.record(), (HiddenWindowsRecord{{{"signal", {{1001, 10}}}}, 1001}));
    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(), (Requests{"restore(1001)", "focus(1001)"}));
    EXPECT_TRUE(workspace.isMinimized(1101)) << "another process's window with that handle";

    SystemAppHiding later(workspace);
    EXPECT_FALSE(later.resume({{{"gone", {{7001, 70}}}}, 7001}));
    EXPECT_EQ(later.record(), HiddenWindowsRecord{});
}

TEST_F(SystemAppHidingTest, IdentifiersCompareExactly) {
    workspace.launch(instance("Signal", 1));
    EXPECT_FALSE(hiding.isRunning("signal"));
    EXPECT_FALSE(hiding.isRunning("Signal "));
}

}  // namespace
}  // namespace velvane
