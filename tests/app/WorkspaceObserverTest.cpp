#include <memory>

#include <gtest/gtest.h>

#include "Velvane/privacy/WorkspaceObserver.h"
#include "tests/support/fakes/FakeWorkspace.h"

namespace velvane {
namespace {

using Reports = std::vector<std::string>;

class WorkspaceObserverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        observer->onAppAppeared = [this](const std::string& id) { reports.push_back(id); };
    }

    testing::FakeWorkspace workspace;
    std::unique_ptr<WorkspaceObserver> observer = std::make_unique<WorkspaceObserver>(workspace);
    Reports reports;
};

TEST_F(WorkspaceObserverTest, ReportsALaunchAndThenItsActivation) {
    observer->start();
    workspace.launch({.bundleID = "org.telegram.desktop", .processID = 7});
    workspace.activate("org.telegram.desktop", 7);
    EXPECT_EQ(reports, (Reports{"org.telegram.desktop", "org.telegram.desktop"}));
}

TEST_F(WorkspaceObserverTest, ReportsEveryApplicationButNeverOneWithoutIdentifier) {
    observer->start();
    workspace.launch({.bundleID = std::nullopt, .processID = 3});
    workspace.launch({.bundleID = "xterm", .activationPolicy = ActivationPolicy::accessory});
    EXPECT_EQ(reports, (Reports{"xterm"}));
}

TEST_F(WorkspaceObserverTest, ReportsNothingBeforeStartOrWithoutACallback) {
    workspace.launch({.bundleID = "a", .processID = 1});
    observer->start();
    observer->onAppAppeared = nullptr;
    workspace.launch({.bundleID = "b", .processID = 2});
    EXPECT_EQ(reports, Reports{});
}

TEST_F(WorkspaceObserverTest, StartingTwiceReportsEveryEventTwice) {
    observer->start();
    observer->start();
    workspace.launch({.bundleID = "a", .processID = 1});
    EXPECT_EQ(reports, (Reports{"a", "a"}));
}

TEST_F(WorkspaceObserverTest, DestructionEndsEveryObservation) {
    observer->start();
    EXPECT_EQ(workspace.observerCount(), 2U);
    observer.reset();
    EXPECT_EQ(workspace.observerCount(), 0U);
    workspace.launch({.bundleID = "a", .processID = 1});
    EXPECT_EQ(reports, Reports{});
}

}  // namespace
}  // namespace velvane
