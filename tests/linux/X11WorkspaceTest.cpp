#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/linux/X11WorkspaceFixture.h"
#include "tests/support/CaseName.h"

namespace velvane::testing {
namespace {

using Windows = std::vector<std::uint64_t>;

class X11WorkspaceTest : public X11WorkspaceFixture {};

TEST_F(X11WorkspaceTest, GroupsWindowsByApplicationAndProcessInClientListOrder) {
    XTestClient& first = startClient();
    const auto firstMain =
        mapManaged(first, {.name = "a", .instance = "alpha", .className = "Alpha"});
    XTestClient& other = startApplication("beta", "Beta");
    const auto firstSecond =
        mapManaged(first, {.name = "b", .instance = "alpha", .className = "Alpha"});
    XTestClient& second = startApplication("alpha", "Alpha");

    const auto all = workspace->runningApplications();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].bundleID, "Alpha");
    EXPECT_EQ(all[0].processID, first.pid());
    EXPECT_EQ(all[0].windows, (Windows{firstMain, firstSecond}));
    EXPECT_EQ(all[0].localizedName, "Alpha");
    EXPECT_EQ(all[1].bundleID, "Beta");
    EXPECT_EQ(all[1].processID, other.pid());
    EXPECT_EQ(all[2].bundleID, "Alpha");
    EXPECT_EQ(all[2].processID, second.pid());

    const auto alphas = workspace->runningApplications("Alpha");
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_EQ(alphas[0], all[0]);
    EXPECT_EQ(alphas[1], all[2]);
    EXPECT_TRUE(workspace->runningApplications("alpha").empty());
}

TEST_F(X11WorkspaceTest, IsHiddenOnlyWhenEveryWindowIsIconified) {
    XTestClient& client = startClient();
    const auto one = mapManaged(client, {.name = "one", .instance = "gamma", .className = "Gamma"});
    const auto two = mapManaged(client, {.name = "two", .instance = "gamma", .className = "Gamma"});
    EXPECT_FALSE(firstInstance("Gamma").isHidden);

    probe->iconify(one);
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(one); }));
    EXPECT_FALSE(firstInstance("Gamma").isHidden);

    probe->iconify(two);
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(two); }));
    EXPECT_TRUE(firstInstance("Gamma").isHidden);
}

TEST_F(X11WorkspaceTest, HideIconifiesTheVisibleWindowsAndRestoreShowsThemAgainInOrder) {
    XTestClient& client = startClient();
    const auto one = mapManaged(client, {.name = "one", .instance = "delta", .className = "Delta"});
    const auto two = mapManaged(client, {.name = "two", .instance = "delta", .className = "Delta"});
    const auto kept =
        mapManaged(client, {.name = "kept", .instance = "delta", .className = "Delta"});
    probe->iconify(kept);
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(kept); }));
    EXPECT_EQ(firstInstance("Delta").minimizedWindows, std::vector<std::uint64_t>{kept});
    startApplication("other", "Other");
    waitUntilFocused("Other");
    const auto other = firstWindow("Other");

    workspace->hide(firstInstance("Delta"));
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(one) && probe->isIconic(two); }));
    EXPECT_TRUE(probe->hasHiddenState(one));
    EXPECT_TRUE(probe->hasHiddenState(two));
    EXPECT_TRUE(waitUntil([&] { return firstInstance("Delta").isHidden; }));

    workspace->restoreWindows({two, one});
    ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(one) && !probe->isIconic(two); }));
    EXPECT_FALSE(probe->hasHiddenState(one));
    EXPECT_TRUE(probe->isIconic(kept)) << "only the windows given are restored";
    EXPECT_TRUE(waitUntil([&] { return probe->activeWindow() == other; }))
        << "the focus went back to where it was";
    const auto stack = workspace->stackingOrder();
    const auto position = [&](std::uint64_t w) { return std::find(stack.begin(), stack.end(), w); };
    EXPECT_LT(position(two), position(one)) << "the last restored ends above the others";
    EXPECT_FALSE(firstInstance("Delta").isHidden);
}

TEST_F(X11WorkspaceTest, TheFocusedWindowOutlastsAWindowOfVelvanesOwn) {
    startApplication("editor", "Editor");
    waitUntilFocused("Editor");
    const auto editor = firstWindow("Editor");
    workspace->observeActivations([](const AppInstance&) {});
    EXPECT_EQ(workspace->focusedWindow(), editor);

    // A window that names this process is never listed, as Velvane's own popover is not.
    const auto own = mapManaged(startClient(), {.name = "popover",
                                                .instance = "velvane",
                                                .className = "velvane",
                                                .processID = ::getpid()});
    probe->activate(own);
    ASSERT_TRUE(waitUntil([&] { return probe->activeWindow() == own; }));
    EXPECT_TRUE(waitUntil([&] { return workspace->focusedWindow() == editor; }));
    EXPECT_FALSE(workspace->displayName().empty());
}

TEST_F(X11WorkspaceTest, ActivateBringsTheInstanceToTheFrontAndMakesItFrontmost) {
    XTestClient& client = startClient();
    const auto back =
        mapManaged(client, {.name = "back", .instance = "epsilon", .className = "Epsilon"});
    const auto front =
        mapManaged(client, {.name = "front", .instance = "epsilon", .className = "Epsilon"});
    startApplication("zeta", "Zeta");
    ASSERT_TRUE(waitUntil([&] {
        return workspace->frontmostApplication() &&
               workspace->frontmostApplication()->bundleID == "Zeta";
    }));

    workspace->activateIgnoringOtherApps(firstInstance("Epsilon"));
    // The instance's window that was most recently in front is the one activated.
    ASSERT_TRUE(waitUntil([&] { return probe->activeWindow() == front; }));
    EXPECT_NE(probe->activeWindow(), back);
    const auto frontmost = workspace->frontmostApplication();
    ASSERT_TRUE(frontmost.has_value());
    EXPECT_EQ(frontmost->bundleID, "Epsilon");
    EXPECT_EQ(frontmost->processID, client.pid());
    EXPECT_EQ(workspace->menuBarOwningApplication(), frontmost);
}

// Restoring gives the focus back to the window that had it; the activation after it is what
// makes the instance frontmost. Each is waited for in turn, so that the focus the restore gives
// back cannot be taken for the end.
TEST_F(X11WorkspaceTest, ActivatingAHiddenInstanceShowsIt) {
    XTestClient& client = startApplication("eta", "Eta");
    startApplication("theta", "Theta");
    const auto window = firstWindow("Eta");
    const auto other = firstWindow("Theta");
    probe->activate(other);
    ASSERT_TRUE(waitUntil([&] { return probe->activeWindow() == other; }));
    workspace->hide(firstInstance("Eta"));
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(static_cast<std::uint32_t>(window)); }));

    workspace->restoreWindows({window});
    ASSERT_TRUE(waitUntil([&] {
        return !probe->isIconic(static_cast<std::uint32_t>(window)) &&
               probe->activeWindow() == other;
    })) << "the restore gave the focus back";
    workspace->activateIgnoringOtherApps(firstInstance("Eta"));
    EXPECT_TRUE(waitUntil([&] { return probe->activeWindow() == window; }));
    EXPECT_FALSE(probe->isIconic(static_cast<std::uint32_t>(window)));
    EXPECT_EQ(workspace->frontmostApplication()->processID, client.pid());
}

TEST_F(X11WorkspaceTest, NoFrontmostApplicationWhenNoWindowIsActive) {
    EXPECT_EQ(workspace->frontmostApplication(), std::nullopt);
    EXPECT_EQ(workspace->menuBarOwningApplication(), std::nullopt);
}

struct PolicyCase {
    std::string name;
    std::vector<TestWindow> windows;
    ActivationPolicy expected;
};

class X11ActivationPolicyTest : public X11WorkspaceFixture,
                                public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(X11ActivationPolicyTest, RegularOnlyWithAnOrdinaryWindow) {
    XTestClient& client = startClient();
    for (const auto& window : GetParam().windows) {
        mapManaged(client, window);
    }
    const auto instances = instancesOf("Iota");
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances.front().activationPolicy, GetParam().expected);
}

TestWindow iota(std::string name) {
    return {.name = std::move(name), .instance = "iota", .className = "Iota"};
}

TestWindow iotaWith(std::string name, void (*change)(TestWindow&)) {
    TestWindow window = iota(std::move(name));
    change(window);
    return window;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11ActivationPolicyTest,
    ::testing::Values(PolicyCase{"WithoutType", {iota("plain")}, ActivationPolicy::regular},
                      PolicyCase{"Normal",
                                 {iotaWith("normal", [](TestWindow& s) { s.type = "NORMAL"; })},
                                 ActivationPolicy::regular},
                      PolicyCase{"UtilityOnly",
                                 {iotaWith("utility", [](TestWindow& s) { s.type = "UTILITY"; })},
                                 ActivationPolicy::accessory},
                      PolicyCase{"DialogOnly",
                                 {iotaWith("dialog", [](TestWindow& s) { s.type = "DIALOG"; })},
                                 ActivationPolicy::accessory},
                      PolicyCase{"SkipTaskbarOnly",
                                 {iotaWith("tray", [](TestWindow& s) { s.skipTaskbar = true; })},
                                 ActivationPolicy::accessory},
                      PolicyCase{"UtilityBesideANormalWindow",
                                 {iotaWith("utility", [](TestWindow& s) { s.type = "UTILITY"; }),
                                  iota("plain")},
                                 ActivationPolicy::regular}),
    CaseName());

TEST_F(X11WorkspaceTest, TransientWindowsJoinTheirOwnersApplication) {
    XTestClient& owner = startClient();
    const auto main =
        mapManaged(owner, {.name = "main", .instance = "kappa", .className = "Kappa"});
    mapManaged(
        owner,
        {.name = "popup", .instance = "lambda", .className = "Lambda", .transientFor = "main"});
    XTestClient& helper = startClient();
    mapManaged(helper, {.name = "dialog",
                        .instance = "lambda",
                        .className = "Lambda",
                        .transientForWindow = main});

    // Each transient takes the application of its owner, so "Lambda" is not listed at all.
    EXPECT_TRUE(instancesOf("Lambda").empty());
    const auto instances = instancesOf("Kappa");
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].processID, owner.pid());
    EXPECT_EQ(instances[0].windows.size(), 2u);
    EXPECT_EQ(instances[0].activationPolicy, ActivationPolicy::regular);
    // A process that shows only a dialog for another one is an accessory.
    EXPECT_EQ(instances[1].processID, helper.pid());
    EXPECT_EQ(instances[1].activationPolicy, ActivationPolicy::accessory);
}

TEST_F(X11WorkspaceTest, WindowsOfTheOwnProcessAreNeverListed) {
    XTestClient& client = startClient();
    mapManaged(client, {.name = "ours",
                        .instance = "velvane",
                        .className = "Velvane",
                        .processID = static_cast<std::int64_t>(::getpid())});
    mapManaged(client, {.name = "theirs", .instance = "mu", .className = "Mu"});
    const auto all = workspace->runningApplications();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().bundleID, "Mu");
    EXPECT_TRUE(instancesOf("Velvane").empty());
}

TEST_F(X11WorkspaceTest, RealXClientsAreListedUnderTheirClass) {
    if (!programInstalled("xterm") || !programInstalled("xlogo")) {
        GTEST_SKIP() << "xterm or xlogo is not installed (packages xterm, x11-apps)";
    }
    ChildProcess xterm({"xterm", "-class", "NuTerminal", "-name", "nu", "-e", "cat"},
                       {.log = harness->folder() / "xterm.log"});
    ChildProcess xlogo({"xlogo", "-name", "xi"}, {.log = harness->folder() / "xlogo.log"});
    const auto terminals = waitForInstances("NuTerminal");
    const auto logos = waitForInstances("XLogo");
    ASSERT_EQ(terminals.size(), 1u);
    EXPECT_EQ(terminals.front().processID, xterm.pid());
    EXPECT_EQ(terminals.front().activationPolicy, ActivationPolicy::regular);
    ASSERT_EQ(logos.size(), 1u);

    workspace->hide(terminals.front());
    const auto window = static_cast<std::uint32_t>(terminals.front().windows.front());
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(window); }));
    EXPECT_TRUE(waitUntil([&] { return firstInstance("NuTerminal").isHidden; }));
}

TEST_F(X11WorkspaceTest, WindowsThatVanishedBetweenTwoRequestsAreSkipped) {
    XTestClient& stay = startClient();
    const auto stayWindow =
        mapManaged(stay, {.name = "main", .instance = "stay", .className = "Stay"});
    XTestClient& leaving = startApplication("leave", "Leave");
    const AppInstance stale = firstInstance("Leave");
    const auto leftWindow = static_cast<std::uint32_t>(stale.windows.front());
    leaving.destroy("main");
    ASSERT_TRUE(waitUntil([&] { return !probe->isListed(leftWindow); }));
    constexpr std::uint32_t kNeverExisted = 0x7fffff0;
    const auto orphan = mapManaged(stay, {.name = "orphan",
                                          .instance = "orphan",
                                          .className = "Orphan",
                                          .transientForWindow = leftWindow});

    // openbox gives the new window the focus; after that it leaves the root's lists alone.
    ASSERT_TRUE(waitUntil([&] { return probe->activeWindow() == orphan; }));
    // As the lists can be while the window manager has not caught up with a destruction.
    probe->setRootWindows("_NET_CLIENT_LIST", {kNeverExisted, stayWindow, leftWindow, orphan});
    probe->setRootWindows("_NET_ACTIVE_WINDOW", {leftWindow});
    const auto all = workspace->runningApplications();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].bundleID, "Stay");
    // A transient window whose owner is gone keeps its own application.
    EXPECT_EQ(all[1].bundleID, "Orphan");
    EXPECT_EQ(workspace->frontmostApplication(), std::nullopt);

    workspace->hide(stale);
    workspace->restoreWindows(stale.windows);
    workspace->activateWindow(kNeverExisted);
    workspace->activateIgnoringOtherApps(stale);
    EXPECT_EQ(instancesOf("Stay").size(), 1u);
    EXPECT_EQ(firstInstance("Stay").processID, stay.pid());
}

TEST_F(X11WorkspaceTest, ALostConnectionLeavesEveryAnswerEmpty) {
    startApplication("before", "Before");
    std::vector<std::string> launches;
    workspace->observeLaunches(
        [&](const AppInstance& instance) { launches.push_back(*instance.bundleID); });
    const AppInstance before = firstInstance("Before");

    harness->stopServer();
    EXPECT_TRUE(workspace->runningApplications().empty());
    EXPECT_TRUE(instancesOf("Before").empty());
    EXPECT_EQ(workspace->frontmostApplication(), std::nullopt);
    EXPECT_EQ(workspace->menuBarOwningApplication(), std::nullopt);
    workspace->hide(before);
    workspace->restoreWindows(before.windows);
    workspace->activateIgnoringOtherApps(before);
    EXPECT_TRUE(workspace->stackingOrder().empty());
    EXPECT_EQ(workspace->focusedWindow(), std::nullopt);
    workspace->observeActivations([](const AppInstance&) {});
    // The event loop runs on with the closed connection.
    EXPECT_FALSE(waitUntil([&] { return !launches.empty(); }, std::chrono::milliseconds(200)));
    EXPECT_TRUE(workspace->runningApplications().empty());
}

}  // namespace
}  // namespace velvane::testing
