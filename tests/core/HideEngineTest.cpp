#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/HideEngine.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingAppHiding.h"

namespace velvane {
namespace {

using Calls = std::vector<std::string>;

// A is running and visible, B running and hidden by the user, C not running.
class HideEngineTest : public ::testing::Test {
  protected:
    HideEngineTest() {
        desktop.launch("A");
        desktop.launch("B", /*hidden=*/true);
    }

    void activateABC() {
        engine.activate({"A", "B", "C"});
        desktop.clearCalls();
    }

    testing::RecordingAppHiding desktop;
    HideEngine engine{desktop};
};

TEST_F(HideEngineTest, ActivateHidesOnlyVisibleRunningTargets) {
    engine.activate({"A", "B", "C"});
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(desktop.calls(), (Calls{"isRunning(A)", "isHidden(A)", "isRunning(B)", "isHidden(B)",
                                      "isRunning(C)", "hide(A)"}));
    EXPECT_TRUE(desktop.hidden("A"));
    EXPECT_TRUE(desktop.hidden("B"));
}

TEST_F(HideEngineTest, DeactivateShowsOnlyWhatItHid) {
    activateABC();
    engine.deactivate();
    EXPECT_FALSE(engine.isActive());
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)"}));
    EXPECT_FALSE(desktop.hidden("A"));
    EXPECT_TRUE(desktop.hidden("B"));
}

TEST_F(HideEngineTest, ATargetLaunchedDuringPrivacyModeStaysHiddenAfterRestore) {
    activateABC();
    desktop.launch("C");
    EXPECT_TRUE(engine.reapply("C"));
    EXPECT_EQ(desktop.calls(), (Calls{"isRunning(C)", "hide(C)"}));

    desktop.clearCalls();
    engine.deactivate();
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)"}));
    EXPECT_TRUE(desktop.hidden("C"));
}

TEST_F(HideEngineTest, ReapplyHidesAgainWithoutAskingAndRestoreFollowsActivation) {
    activateABC();
    desktop.userShows("A");
    desktop.userShows("B");
    EXPECT_TRUE(engine.reapply("A"));
    EXPECT_TRUE(engine.reapply("B"));
    EXPECT_EQ(desktop.calls(), (Calls{"isRunning(A)", "hide(A)", "isRunning(B)", "hide(B)"}));

    desktop.clearCalls();
    engine.deactivate();
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)"})) << "B was hidden before the activation";
    EXPECT_TRUE(desktop.hidden("B"));
}

struct QuietReapplyCase {
    std::string name;
    bool activate;
    std::string bundleID;
    Calls expectedCalls;
};

class HideEngineQuietReapplyTest : public HideEngineTest,
                                   public ::testing::WithParamInterface<QuietReapplyCase> {};

TEST_P(HideEngineQuietReapplyTest, ReturnsFalseAndTouchesNothing) {
    desktop.launch("Z");
    if (GetParam().activate) {
        activateABC();
    }
    desktop.clearCalls();
    EXPECT_FALSE(engine.reapply(GetParam().bundleID));
    EXPECT_EQ(desktop.calls(), GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(Cases, HideEngineQuietReapplyTest,
                         ::testing::Values(QuietReapplyCase{"Inactive", false, "A", {}},
                                           QuietReapplyCase{"NotATarget", true, "Z", {}},
                                           QuietReapplyCase{
                                               "TargetNotRunning", true, "C", {"isRunning(C)"}},
                                           QuietReapplyCase{"CaseSensitive", true, "a", {}}),
                         testing::CaseName());

TEST_F(HideEngineTest, RevealShowsAtOnceAndStopsHidingUntilNextActivation) {
    activateABC();
    engine.reveal("A");
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)"}));
    EXPECT_FALSE(desktop.hidden("A"));

    desktop.clearCalls();
    EXPECT_FALSE(engine.reapply("A"));
    engine.deactivate();
    EXPECT_EQ(desktop.calls(), Calls{}) << "A is no longer the engine's to restore";

    engine.activate({"A"});
    EXPECT_TRUE(desktop.hidden("A")) << "A is private again at the next activation";
}

TEST_F(HideEngineTest, RevealOfAnApplicationHiddenBeforeActivationShowsIt) {
    activateABC();
    engine.reveal("B");
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(B)"}));
    EXPECT_FALSE(desktop.hidden("B"));
    EXPECT_TRUE(engine.isActive());
}

TEST_F(HideEngineTest, RevealWhileInactiveStillShows) {
    engine.reveal("B");
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(B)"}));
    EXPECT_FALSE(engine.isActive());
}

TEST_F(HideEngineTest, RevealRemovesEveryOccurrenceOfATarget) {
    engine.activate({"A", "A"});
    engine.reveal("A");
    desktop.clearCalls();
    EXPECT_FALSE(engine.reapply("A"));
    EXPECT_EQ(desktop.calls(), Calls{});
}

TEST_F(HideEngineTest, EmptyActivationTurnsOnAndHidesNothing) {
    engine.activate({});
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(desktop.calls(), Calls{});
}

TEST_F(HideEngineTest, DeactivateWhileInactiveCallsNothing) {
    engine.deactivate();
    EXPECT_FALSE(engine.isActive());
    EXPECT_EQ(desktop.calls(), Calls{});
}

TEST_F(HideEngineTest, ATargetThatQuitsBetweenQuestionsCountsAsVisible) {
    desktop.quitAfterRunningCheck("Q");
    engine.activate({"Q"});
    EXPECT_EQ(desktop.calls(), (Calls{"isRunning(Q)", "isHidden(Q)", "hide(Q)"}));

    desktop.clearCalls();
    engine.deactivate();
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(Q)"})) << "it was recorded as visible";
}

TEST_F(HideEngineTest, ReactivationForgetsThePreviousRecords) {
    activateABC();
    engine.activate({"B"});
    desktop.clearCalls();
    engine.deactivate();
    EXPECT_EQ(desktop.calls(), Calls{}) << "A belonged to the earlier activation";
    EXPECT_TRUE(desktop.hidden("A"));
}

TEST_F(HideEngineTest, TargetsKeepTheirOrder) {
    desktop.launch("C");
    engine.activate({"C", "A"});
    EXPECT_EQ(desktop.calls(), (Calls{"isRunning(C)", "isHidden(C)", "isRunning(A)", "isHidden(A)",
                                      "hide(C)", "hide(A)"}));
}

TEST_F(HideEngineTest, ATargetListedTwiceIsHiddenOnceAndRestored) {
    engine.activate({"A", "B", "A"});
    EXPECT_EQ(desktop.calls(),
              (Calls{"isRunning(A)", "isHidden(A)", "isRunning(B)", "isHidden(B)", "hide(A)"}));

    desktop.clearCalls();
    engine.deactivate();
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)"}));
    EXPECT_FALSE(desktop.hidden("A"));
}

TEST_F(HideEngineTest, AResumedRecordRestoresWhatTheEarlierEngineHid) {
    activateABC();
    const HideEngineRecord record = engine.record();
    EXPECT_EQ(record,
              (HideEngineRecord{true, {"A", "B", "C"}, {"A"}, {{"A", false}, {"B", true}}}));

    HideEngine later(desktop);
    later.resume(record);
    EXPECT_TRUE(later.isActive());
    EXPECT_EQ(desktop.calls(), Calls{}) << "resuming asks the backend nothing";
    desktop.launch("C");
    EXPECT_TRUE(later.reapply("C")) << "the targets carry over";

    desktop.clearCalls();
    later.deactivate();
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)"}));
    EXPECT_EQ(later.record(), HideEngineRecord{});
}

TEST_F(HideEngineTest, EveryChangeOfTheRecordsIsAnnounced) {
    std::vector<HideEngineRecord> announced;
    engine.onChange = [&] { announced.push_back(engine.record()); };

    engine.deactivate();
    EXPECT_TRUE(announced.empty()) << "an inactive engine with empty records changes nothing";

    engine.activate({"A"});
    desktop.userShows("A");
    EXPECT_TRUE(engine.reapply("A"));
    EXPECT_FALSE(engine.reapply("Z"));
    engine.reveal("A");
    engine.deactivate();
    const HideEngineRecord on{true, {"A"}, {"A"}, {{"A", false}}};
    EXPECT_EQ(announced,
              (std::vector<HideEngineRecord>{on, on, on, on, HideEngineRecord{true, {}, {}, {}},
                                             HideEngineRecord{}}))
        << "hiding is announced before and after";
}

// A record kept at each announcement names what is hidden before anything is: a crash between
// the two leaves a record that can restore it.
TEST_F(HideEngineTest, WhatIsAboutToBeHiddenIsAnnouncedBeforeItIsHidden) {
    std::vector<std::pair<std::set<std::string>, bool>> announced;
    engine.onChange = [&] {
        announced.emplace_back(engine.record().hiddenByUs, desktop.hidden("A"));
    };

    engine.activate({"A", "B"});
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.front(), (std::pair<std::set<std::string>, bool>{{"A"}, false}));
    EXPECT_EQ(announced.back(), (std::pair<std::set<std::string>, bool>{{"A"}, true}));

    announced.clear();
    desktop.userShows("A");
    EXPECT_TRUE(engine.reapply("A"));
    ASSERT_FALSE(announced.empty());
    EXPECT_FALSE(announced.front().second) << "reapply announces before hiding too";
}

// After taking over the records of a run that ended while it was hiding, whatever of the targets
// is on screen is hidden again; what was hidden by the user and what does not run is left alone.
TEST_F(HideEngineTest, ReapplyAllHidesTheVisibleTargetsOfAResumedRecord) {
    desktop.launch("C");
    HideEngine later(desktop);
    later.resume({true, {"A", "B", "C", "D", "A"}, {"A"}, {{"A", false}, {"B", true}}});
    later.reapplyAll();
    EXPECT_EQ(desktop.calls(),
              (Calls{"isRunning(A)", "isHidden(A)", "isRunning(B)", "isHidden(B)", "isRunning(C)",
                     "isHidden(C)", "isRunning(D)", "hide(A)", "hide(C)"}));
    EXPECT_TRUE(desktop.hidden("A") && desktop.hidden("C"));

    desktop.clearCalls();
    later.deactivate();
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)"})) << "C was not running at activation";

    desktop.clearCalls();
    later.reapplyAll();
    EXPECT_EQ(desktop.calls(), Calls{}) << "an inactive engine hides nothing";
}

// Privacy mode turned on while nothing can be seen (a compositor whose door is closed): every
// target counts as visible then, so that what reapply hides once it is seen comes back on
// restore.
TEST_F(HideEngineTest, TargetsThatCannotBeSeenAtActivationComeBackOnRestore) {
    desktop.setSeen(false);
    engine.activate({"A", "B", "C"});
    EXPECT_EQ(desktop.calls(), Calls{}) << "nothing to ask";
    EXPECT_EQ(
        engine.record(),
        (HideEngineRecord{
            true, {"A", "B", "C"}, {"A", "B", "C"}, {{"A", false}, {"B", false}, {"C", false}}}));

    desktop.setSeen(true);
    desktop.launch("C");
    EXPECT_TRUE(engine.reapply("A"));
    EXPECT_TRUE(engine.reapply("C"));
    desktop.clearCalls();
    engine.deactivate();
    EXPECT_EQ(desktop.calls(), (Calls{"unhide(A)", "unhide(B)", "unhide(C)"}));
    EXPECT_FALSE(desktop.hidden("A"));
    EXPECT_FALSE(desktop.hidden("C"));
}

}  // namespace
}  // namespace velvane
