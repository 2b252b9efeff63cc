// Privacy mode over the workspace: the engine goes through every private application on one
// listing of the workspace, and what changes on the display between that listing and the
// requests it sends is dealt with.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/privacy/SystemAppHiding.h"
#include "core/HideEngine.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"

namespace velvane {
namespace {

using Windows = std::vector<std::uint64_t>;

AppInstance instance(const std::string& id, std::int64_t pid) {
    return AppInstance{.bundleID = id, .localizedName = id, .processID = pid};
}

std::string appName(int index) {
    return "org.example.app" + std::to_string(index);
}

class PrivacyModePassTest : public ::testing::Test {
  protected:
    // `count` applications, one process each with `windowsPerApp` windows; "org.other" runs too.
    std::vector<std::string> launchApps(int count, int windowsPerApp) {
        std::vector<std::string> targets;
        for (int app = 0; app < count; ++app) {
            const std::string id = appName(app);
            const std::int64_t pid = 100 + app;
            workspace.launch(instance(id, pid));
            for (int window = 1; window < windowsPerApp; ++window) {
                workspace.openWindow(id, pid);
            }
            targets.push_back(id);
        }
        workspace.launch(instance("org.other", 5));
        return targets;
    }

    Windows windowsOf(const std::string& id) {
        Windows windows;
        for (const AppInstance& running : workspace.runningApplications(id)) {
            windows.insert(windows.end(), running.windows.begin(), running.windows.end());
        }
        return windows;
    }

    bool allMinimized(const Windows& windows) const {
        return std::all_of(windows.begin(), windows.end(),
                           [&](std::uint64_t w) { return workspace.isMinimized(w); });
    }

    bool noneMinimized(const Windows& windows) const {
        return std::none_of(windows.begin(), windows.end(),
                            [&](std::uint64_t w) { return workspace.isMinimized(w); });
    }

    testing::FakeWorkspace workspace;
    SystemAppHiding hiding{workspace};
    HideEngine engine{hiding};
};

// How many private applications run, with how many windows each, and which of them the user
// had minimized before privacy mode went on.
struct PassCase {
    std::string name;
    int apps;
    int windowsPerApp;
    std::vector<int> minimizedByUser;
};

class PrivacyModePassCaseTest : public PrivacyModePassTest,
                                public ::testing::WithParamInterface<PassCase> {};

TEST_P(PrivacyModePassCaseTest, OneListingHidesEveryVisibleWindowAndOneRestoresExactlyThose) {
    const PassCase& c = GetParam();
    const std::vector<std::string> targets = launchApps(c.apps, c.windowsPerApp);
    for (int app : c.minimizedByUser) {
        workspace.setHidden(appName(app), 100 + app, true);
    }
    const int before = workspace.listingCount();

    engine.activate(targets);
    EXPECT_EQ(workspace.listingCount() - before, 1);
    const bool anyHiddenByUs = int(c.minimizedByUser.size()) < c.apps;
    EXPECT_EQ(workspace.hideBatches(), anyHiddenByUs ? 1U : 0U)
        << "every hide of the pass goes out at once";
    for (const std::string& id : targets) {
        EXPECT_TRUE(allMinimized(windowsOf(id))) << id;
    }
    EXPECT_TRUE(noneMinimized(windowsOf("org.other")));

    const int beforeRestore = workspace.listingCount();
    engine.deactivate();
    EXPECT_EQ(workspace.listingCount() - beforeRestore, anyHiddenByUs ? 1 : 0);
    for (int app = 0; app < c.apps; ++app) {
        const bool userMinimized = std::find(c.minimizedByUser.begin(), c.minimizedByUser.end(),
                                             app) != c.minimizedByUser.end();
        const Windows windows = windowsOf(appName(app));
        EXPECT_TRUE(userMinimized ? allMinimized(windows) : noneMinimized(windows)) << app;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivacyModePassCaseTest,
                         ::testing::Values(PassCase{"OneApplication", 1, 1, {}},
                                           PassCase{"TwentyApplicationsOfThreeWindows", 20, 3, {}},
                                           PassCase{
                                               "EveryOtherMinimizedByTheUser", 6, 2, {1, 3, 5}},
                                           PassCase{"AllMinimizedByTheUser", 3, 2, {0, 1, 2}}),
                         testing::CaseName());

// Runs the action once, after the next listing the workspace hands out.
void onceAfterNextListing(testing::FakeWorkspace& workspace, std::function<void()> action) {
    workspace.afterListing = [&workspace, action = std::move(action)] {
        const std::function<void()> once = action;
        workspace.afterListing = nullptr;
        once();
    };
}

TEST_F(PrivacyModePassTest, AWindowThatClosesAfterTheListingIsNeitherRestoredNorInTheWay) {
    const std::vector<std::string> targets = launchApps(2, 2);
    const Windows first = windowsOf(appName(0));
    onceAfterNextListing(workspace, [&] { workspace.closeWindow(first.back()); });

    engine.activate(targets);
    EXPECT_TRUE(allMinimized(windowsOf(appName(0))));
    EXPECT_TRUE(allMinimized(windowsOf(appName(1))));

    workspace.clearRequests();
    engine.deactivate();
    ASSERT_FALSE(workspace.requests().empty());
    const std::string restored = workspace.requests().front();
    EXPECT_EQ(restored.find(std::to_string(first.back())), std::string::npos) << restored;
    EXPECT_TRUE(noneMinimized(windowsOf(appName(0))));
    EXPECT_TRUE(noneMinimized(windowsOf(appName(1))));
}

TEST_F(PrivacyModePassTest, AWindowThatOpensAfterTheListingIsHiddenByTheNextReapplyAndRestored) {
    const std::vector<std::string> targets = launchApps(2, 1);
    std::uint64_t late = 0;
    onceAfterNextListing(workspace, [&] { late = workspace.openWindow(appName(1), 101); });

    engine.activate(targets);
    ASSERT_NE(late, 0u);
    EXPECT_FALSE(workspace.isMinimized(late)) << "the listing did not have it";
    EXPECT_TRUE(engine.reapply(appName(1))) << "as its launch makes the observer do";
    EXPECT_TRUE(allMinimized(windowsOf(appName(1))));

    engine.deactivate();
    EXPECT_TRUE(noneMinimized(windowsOf(appName(0))));
    EXPECT_TRUE(noneMinimized(windowsOf(appName(1))));
}

TEST_F(PrivacyModePassTest, AfterThePassEveryAnswerIsFresh) {
    const std::vector<std::string> targets = launchApps(1, 2);
    engine.activate(targets);
    workspace.activate(appName(0), 100);

    const int before = workspace.listingCount();
    EXPECT_EQ(hiding.isHidden(appName(0)), false) << "the user showed it after the pass";
    EXPECT_EQ(workspace.listingCount() - before, 1);
}

TEST_F(PrivacyModePassTest, TheFocusedWindowIsNotedFromThePassListing) {
    const std::vector<std::string> targets = launchApps(2, 1);
    const std::uint64_t focused = windowsOf(appName(1)).front();
    workspace.focus(focused);

    engine.activate(targets);
    EXPECT_EQ(hiding.record().focusedWindow, focused);
    workspace.clearRequests();
    engine.deactivate();
    ASSERT_FALSE(workspace.requests().empty());
    EXPECT_EQ(workspace.requests().back(), "focus(" + std::to_string(focused) + ")");
}

}  // namespace
}  // namespace velvane
