#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/linux/X11WorkspaceFixture.h"

namespace velvane::testing {
namespace {

using Names = std::vector<std::string>;

// Records what the workspace reports, by application ID.
class X11WorkspaceEventsTest : public X11WorkspaceFixture {
  protected:
    Workspace::Observer recordInto(Names& names) {
        return [&names](const AppInstance& instance) {
            names.push_back(instance.bundleID.value_or("<none>"));
        };
    }

    void observeBoth() {
        workspace->observeLaunches(recordInto(launches));
        workspace->observeActivations(recordInto(activations));
    }

    // Launches a marker application and waits until its launch is reported: every event that
    // came before it has been delivered by then.
    void launchMarkerAndWait(const std::string& className = "Marker") {
        startApplication("marker", className);
        ASSERT_TRUE(waitUntil([&] { return contains(launches, className); }))
            << "the launch of " << className << " was not reported";
    }

    static bool contains(const Names& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    Names launches;
    Names activations;
};

TEST_F(X11WorkspaceEventsTest, ALaunchedThenActivatedApplicationIsReportedTwice) {
    startApplication("earlier", "Earlier");
    waitUntilFocused("Earlier");
    observeBoth();
    startApplication("fresh", "Fresh");
    ASSERT_TRUE(waitUntil([&] { return launches == Names{"Fresh"}; }))
        << ::testing::PrintToString(launches);
    // openbox gives a new window the focus; make sure of it.
    workspace->activateIgnoringOtherApps(firstInstance("Fresh"));
    ASSERT_TRUE(waitUntil([&] { return activations == Names{"Fresh"}; }))
        << ::testing::PrintToString(activations);

    const auto earlier = firstInstance("Earlier");
    workspace->activateIgnoringOtherApps(earlier);
    ASSERT_TRUE(waitUntil([&] {
        return activations == Names{"Fresh", "Earlier"};
    })) << ::testing::PrintToString(activations);
    EXPECT_EQ(launches, Names{"Fresh"});
}

TEST_F(X11WorkspaceEventsTest, ASecondProcessOfAnApplicationIsALaunch) {
    startApplication("twin", "Twin");
    observeBoth();
    startApplication("twin", "Twin");
    ASSERT_TRUE(waitUntil([&] { return launches == Names{"Twin"}; }));
    launchMarkerAndWait();
    EXPECT_EQ(launches, (Names{"Twin", "Marker"}));
}

TEST_F(X11WorkspaceEventsTest, ANewWindowOfARunningInstanceIsALaunch) {
    XTestClient& client = startApplication("mail", "Mail", "inbox");
    startApplication("editor", "Editor");
    waitUntilFocused("Editor");
    workspace->observeLaunches(recordInto(launches));

    mapManaged(client, {.name = "draft", .instance = "mail", .className = "Mail"});
    ASSERT_TRUE(waitUntil([&] { return launches == Names{"Mail"}; }))
        << ::testing::PrintToString(launches);
    client.destroy("draft");
    launchMarkerAndWait();
    EXPECT_EQ(launches, (Names{"Mail", "Marker"})) << "a window that closes is no launch";
}

TEST_F(X11WorkspaceEventsTest, WindowsWithoutWmClassAreNeverReported) {
    observeBoth();
    XTestClient& client = startClient();
    const auto anonymous = mapManaged(client, {.name = "anonymous"});
    probe->activate(anonymous);
    ASSERT_TRUE(waitUntil([&] { return probe->activeWindow() == anonymous; }));
    launchMarkerAndWait();
    EXPECT_EQ(launches, Names{"Marker"});
    EXPECT_FALSE(contains(activations, "<none>"));
}

TEST_F(X11WorkspaceEventsTest, NothingIsReportedAfterStopObserving) {
    Names stopped;
    const auto launchToken = workspace->observeLaunches(recordInto(stopped));
    const auto activationToken = workspace->observeActivations(recordInto(stopped));
    observeBoth();
    workspace->stopObserving(launchToken);
    workspace->stopObserving(activationToken);
    launchMarkerAndWait();
    ASSERT_TRUE(waitUntil([&] { return contains(activations, "Marker"); }));
    EXPECT_TRUE(stopped.empty());
}

TEST_F(X11WorkspaceEventsTest, NothingIsReportedForEventsReadBeforeStopObserving) {
    Names stopped;
    const auto token = workspace->observeLaunches(recordInto(stopped));
    observeBoth();
    XTestClient& client = startClient();
    client.map({.name = "main", .instance = "queued", .className = "Queued"});
    // Listing reads the property notifications off the connection without running the event
    // loop; they are waiting for it when the handler is stopped.
    ASSERT_TRUE(pollUntil([&] { return !instancesOf("Queued").empty(); }));
    workspace->stopObserving(token);
    ASSERT_TRUE(waitUntil([&] { return contains(launches, "Queued"); }));
    EXPECT_TRUE(stopped.empty());
}

TEST_F(X11WorkspaceEventsTest, AHandlerCanStopAnotherOneForTheSameEvent) {
    Names second;
    std::optional<Workspace::Token> secondToken;
    workspace->observeLaunches([&](const AppInstance& instance) {
        launches.push_back(*instance.bundleID);
        workspace->stopObserving(*secondToken);
    });
    secondToken = workspace->observeLaunches(recordInto(second));
    launchMarkerAndWait();
    EXPECT_TRUE(second.empty());
}

TEST_F(X11WorkspaceEventsTest, RunningApplicationsAreNotReportedAsLaunchesWhenObservingStarts) {
    startApplication("old", "Old");
    observeBoth();
    launchMarkerAndWait();
    EXPECT_EQ(launches, Names{"Marker"});
}

TEST_F(X11WorkspaceEventsTest, AnApplicationThatReturnsAfterQuittingIsLaunchedAgain) {
    observeBoth();
    XTestClient& client = startApplication("phoenix", "Phoenix");
    ASSERT_TRUE(waitUntil([&] { return launches == Names{"Phoenix"}; }));
    client.destroy("main");
    ASSERT_TRUE(waitUntil([&] { return instancesOf("Phoenix").empty(); }));
    launchMarkerAndWait();
    mapManaged(client, {.name = "again", .instance = "phoenix", .className = "Phoenix"});
    EXPECT_TRUE(waitUntil([&] { return launches == Names{"Phoenix", "Marker", "Phoenix"}; }));
}

}  // namespace
}  // namespace velvane::testing
