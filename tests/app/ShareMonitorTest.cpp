#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/privacy/ShareMonitor.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/ScriptedScreenWatcher.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"

namespace velvane {
namespace {

using Reports = std::vector<DetectionConfidence>;
constexpr auto none = DetectionConfidence::none;
constexpr auto low = DetectionConfidence::low;
constexpr auto high = DetectionConfidence::high;

class ShareMonitorTest : public ::testing::Test {
  protected:
    ShareMonitorTest() {
        monitor->triggerBundleIDs = {"us.zoom.Zoom", "discord"};
        monitor->onConfidenceChanged = [this](DetectionConfidence c) { reports.push_back(c); };
    }

    void launch(const std::string& id, std::int64_t pid) {
        workspace.launch({.bundleID = id, .processID = pid});
    }

    // Advances to just after the next tick.
    void tick() { mainQueue.advance(ShareMonitor::interval); }

    testing::FakeWorkspace workspace;
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    testing::ScriptedScreenWatcher query;
    ScreenWatcher watcher{&query};
    std::unique_ptr<ShareMonitor> monitor =
        std::make_unique<ShareMonitor>(workspace, mainQueue, watcher);
    Reports reports;
};

TEST_F(ShareMonitorTest, TheFirstTickComesThreeSecondsAfterTheStart) {
    launch("discord", 1);
    monitor->start();
    mainQueue.advance(2.99);
    EXPECT_TRUE(reports.empty());
    mainQueue.advance(0.01);
    EXPECT_EQ(reports, Reports{low});
}

// One change of the desktop between ticks, and what the monitor reports after the next tick.
struct StepCase {
    std::string name;
    std::vector<std::function<void(testing::FakeWorkspace&, testing::ScriptedScreenWatcher&)>>
        steps;
    Reports reports;
};

class ShareMonitorStepsTest : public ShareMonitorTest,
                              public ::testing::WithParamInterface<StepCase> {};

TEST_P(ShareMonitorStepsTest, ReportsEachChangeOnce) {
    monitor->start();
    for (const auto& step : GetParam().steps) {
        step(workspace, query);
        tick();
    }
    EXPECT_EQ(reports, GetParam().reports);
}

void startZoom(testing::FakeWorkspace& w, testing::ScriptedScreenWatcher&) {
    w.launch({.bundleID = "us.zoom.Zoom", .processID = 1});
}
void startDiscord(testing::FakeWorkspace& w, testing::ScriptedScreenWatcher&) {
    w.launch({.bundleID = "discord", .processID = 2});
}
void quitZoom(testing::FakeWorkspace& w, testing::ScriptedScreenWatcher&) {
    w.quit("us.zoom.Zoom");
}
void watcherAppears(testing::FakeWorkspace&, testing::ScriptedScreenWatcher& s) {
    s.setPresent(true);
}
void watcherGoes(testing::FakeWorkspace&, testing::ScriptedScreenWatcher& s) {
    s.setPresent(false);
}
void nothing(testing::FakeWorkspace&, testing::ScriptedScreenWatcher&) {}
void startZoomInOtherCase(testing::FakeWorkspace& w, testing::ScriptedScreenWatcher&) {
    w.launch({.bundleID = "us.zoom.zoom", .processID = 3});
}
void startNameless(testing::FakeWorkspace& w, testing::ScriptedScreenWatcher&) {
    w.launch({.bundleID = std::nullopt, .processID = 4});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareMonitorStepsTest,
    ::testing::Values(
        StepCase{"NothingFoundReportsNothing", {nothing, nothing}, {}},
        StepCase{"ATriggerAppStarts", {startZoom, nothing, nothing}, {low}},
        StepCase{"WatcherWhileATriggerRunsThenGoesThenTheAppQuits",
                 {startZoom, watcherAppears, watcherGoes, quitZoom},
                 {low, high, low, none}},
        StepCase{"TwoTriggersInOneInterval",
                 {[](auto& w, auto& s) {
                     startZoom(w, s);
                     startDiscord(w, s);
                 }},
                 {low}},
        StepCase{
            "AWatcherAloneGoesStraightBackToNone", {watcherAppears, watcherGoes}, {high, none}},
        StepCase{"IdentifiersMatchExactly", {startZoomInOtherCase, startNameless}, {}}),
    testing::CaseName());

TEST_F(ShareMonitorTest, ANewTriggerListCountsFromTheNextTick) {
    launch("org.jitsi.jitsi-meet", 1);
    monitor->start();
    tick();
    EXPECT_TRUE(reports.empty());
    monitor->triggerBundleIDs.insert("org.jitsi.jitsi-meet");
    tick();
    EXPECT_EQ(reports, Reports{low});
}

TEST_F(ShareMonitorTest, WithoutAHandlerOrAfterTheMonitorIsGoneNothingIsCalled) {
    monitor->onConfidenceChanged = nullptr;
    query.setPresent(true);
    monitor->start();
    tick();
    monitor->onConfidenceChanged = [this](DetectionConfidence c) { reports.push_back(c); };
    query.setPresent(false);
    monitor.reset();
    tick();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(mainQueue.pendingCount(), 0U) << "the timer ends with the monitor";
}

}  // namespace
}  // namespace velvane
