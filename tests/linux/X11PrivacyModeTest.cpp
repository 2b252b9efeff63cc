#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/privacy/FixEverything.h"
#include "Velvane/privacy/PrivateAppsInspector.h"
#include "Velvane/privacy/SystemAppHiding.h"
#include "Velvane/privacy/WorkspaceObserver.h"
#include "core/HideEngine.h"
#include "tests/linux/X11WorkspaceFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/harness/Xdotool.h"

namespace velvane::testing {
namespace {

using Names = std::vector<std::string>;
using Windows = std::vector<std::uint32_t>;

// Privacy mode as the application runs it: Fix Everything and the hide engine over
// SystemAppHiding over the X11 workspace, with real windows under openbox. The desktop has no
// icon setting, so only windows change.
class X11PrivacyModeTest : public X11WorkspaceFixture {
  protected:
    void SetUp() override {
        X11WorkspaceFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        hiding = std::make_unique<SystemAppHiding>(*workspace);
        engine = std::make_unique<HideEngine>(*hiding);
    }

    void TearDown() override {
        engine.reset();
        hiding.reset();
        X11WorkspaceFixture::TearDown();
    }

    // Velvane started again: a new workspace, hiding and engine, with nothing remembered.
    void restartVelvane() {
        engine.reset();
        hiding.reset();
        workspace = std::make_unique<X11Workspace>();
        hiding = std::make_unique<SystemAppHiding>(*workspace);
        engine = std::make_unique<HideEngine>(*hiding);
    }

    void fixEverything(const std::vector<TargetApp>& targets) {
        Preferences preferences;
        preferences.targetApps = targets;
        store.save(preferences);
        FixEverything::run(*engine, store, desktop);
    }

    // The first window of each of the application's `count` processes, in the system's order.
    Windows windowsOfInstances(const std::string& bundleID, std::size_t count) {
        Windows windows;
        for (const AppInstance& instance : waitForInstances(bundleID, count)) {
            windows.push_back(static_cast<std::uint32_t>(instance.windows.front()));
        }
        return windows;
    }

    InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    InMemoryDefaultsDatabase desktopState;
    RecordingProcessRunner runner;
    const DesktopContext desktop{runner, DesktopEnvironment::other, desktopState, "/nonexistent"};
    std::unique_ptr<SystemAppHiding> hiding;
    std::unique_ptr<HideEngine> engine;
};

// One private application run as several processes, each with one window, some of which the
// user minimized before privacy mode; bit i of `userMinimized` is the i-th process's window.
struct ProcessesCase {
    std::string name;
    std::size_t processes;
    unsigned userMinimized;
};

class X11PrivacyModeProcessesTest : public X11PrivacyModeTest,
                                    public ::testing::WithParamInterface<ProcessesCase> {};

TEST_P(X11PrivacyModeProcessesTest, NothingStaysOnScreenAndRestoreLeavesTheUsersWindowsMinimized) {
    const ProcessesCase& c = GetParam();
    for (std::size_t i = 0; i < c.processes; ++i) {
        startApplication("diary", "Diary", "diary" + std::to_string(i));
    }
    startApplication("other", "Other");
    const Windows windows = windowsOfInstances("Diary", c.processes);
    Windows minimizedByUser;
    Windows shown;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ((c.userMinimized >> i) & 1U ? minimizedByUser : shown).push_back(windows[i]);
    }
    for (std::uint32_t window : minimizedByUser) {
        minimizeAsTheUser(window);
    }
    const std::vector<TargetApp> targets = {{"Diary", "Diary"}};
    EXPECT_EQ(PrivateAppsInspector::report(*workspace, targets).visibleCount,
              shown.empty() ? 0 : 1);

    fixEverything(targets);
    ASSERT_TRUE(waitUntil([&] { return allIconic(windows); })) << "a window stayed on screen";
    EXPECT_EQ(hiding->isHidden("Diary"), true);
    EXPECT_EQ(PrivateAppsInspector::report(*workspace, targets), (PrivateAppsReport{1, 1, 0, 1}));
    EXPECT_FALSE(probe->isIconic(firstWindow("Other")));

    engine->deactivate();
    ASSERT_TRUE(waitUntil([&] { return noneIconic(shown); })) << "Restore left a window hidden";
    EXPECT_TRUE(allIconic(minimizedByUser)) << "Restore showed a window the user had minimized";
}

std::vector<ProcessesCase> processesCases() {
    std::vector<ProcessesCase> cases;
    for (std::size_t processes : {2U, 3U}) {
        for (unsigned mask = 0; mask < (1U << processes); ++mask) {
            std::string name = std::to_string(processes) + "ProcessesMinimized";
            for (std::size_t i = 0; i < processes; ++i) {
                name += (mask >> i) & 1U ? "Y" : "N";
            }
            cases.push_back({name, processes, mask});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Combinations, X11PrivacyModeProcessesTest,
                         ::testing::ValuesIn(processesCases()), testing::CaseName());

// How the user shows a minimized window again.
enum class ShowAgain { byActivation, byWindowMap, byTaskbar };

struct ShownAgainCase {
    std::string name;
    ShowAgain how;
    bool restartBetween;
};

class X11PrivacyModeShownAgainTest : public X11PrivacyModeTest,
                                     public ::testing::WithParamInterface<ShownAgainCase> {
  protected:
    void SetUp() override {
        X11PrivacyModeTest::SetUp();
        if (!IsSkipped() && !xdotool::installed()) {
            GTEST_SKIP() << "xdotool is not installed (see VELVANE_X11_TEST_PACKAGES)";
        }
    }

    void showAsTheUser(std::uint32_t window) {
        switch (GetParam().how) {
            case ShowAgain::byActivation:
                xdotool::activateWindow(window);
                break;
            case ShowAgain::byWindowMap:
                xdotool::mapWindow(window);
                break;
            case ShowAgain::byTaskbar:
                probe->activate(window);
                break;
        }
        ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(window); }))
            << "the window was not shown again";
    }
};

// Two processes of one private application: the user minimizes the first window, privacy mode
// hides the second and Restore shows only that one; then the user shows the first again and
// minimizes the second. The next privacy mode hides what is on screen now.
TEST_P(X11PrivacyModeShownAgainTest, TheWindowTheUserShowedAgainIsHiddenNextTime) {
    startApplication("velprivb", "VelPrivB", "b1");
    startApplication("velprivb", "VelPrivB", "b2");
    startApplication("other", "Other");
    const Windows windows = windowsOfInstances("VelPrivB", 2);
    ASSERT_EQ(windows.size(), 2u);
    const std::uint32_t first = windows[0];
    const std::uint32_t second = windows[1];
    const std::vector<TargetApp> targets = {{"VelPrivB", "VelPrivB"}};

    minimizeAsTheUser(first);
    fixEverything(targets);
    ASSERT_TRUE(waitUntil([&] { return allIconic(windows); }));
    engine->deactivate();
    ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(second); }));
    ASSERT_TRUE(probe->isIconic(first));

    if (GetParam().restartBetween) {
        restartVelvane();
    }
    showAsTheUser(first);
    minimizeAsTheUser(second);
    fixEverything(targets);
    EXPECT_TRUE(waitUntil([&] { return allIconic(windows); }))
        << "the window the user showed again stayed on screen";
    EXPECT_FALSE(probe->isIconic(firstWindow("Other")));

    engine->deactivate();
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(first); }));
    EXPECT_TRUE(probe->isIconic(second)) << "Restore showed the window the user had minimized";
}

std::vector<ShownAgainCase> shownAgainCases() {
    std::vector<ShownAgainCase> cases;
    const std::vector<std::pair<std::string, ShowAgain>> ways = {
        {"Activation", ShowAgain::byActivation},
        {"WindowMap", ShowAgain::byWindowMap},
        {"Taskbar", ShowAgain::byTaskbar}};
    for (const auto& [name, how] : ways) {
        cases.push_back({"By" + name, how, false});
        cases.push_back({"By" + name + "AfterARestart", how, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, X11PrivacyModeShownAgainTest, ::testing::ValuesIn(shownAgainCases()),
                         testing::CaseName());

// xterm -class VelXTerm (WM_CLASS instance "xterm") beside Debian's entry for xterm, which
// every compositor test also has installed.
TEST_F(X11PrivacyModeTest, AnXtermOfAPrivateClassIsHiddenBesideDebiansXtermEntry) {
    writeDesktopEntry("debian-xterm", "Name=XTerm\nStartupWMClass=XTerm\n");
    writeDesktopEntry("VelXTerm", "Name=VelXTerm\nStartupWMClass=VelXTerm\n");
    startApplication("xterm", "VelXTerm");
    startApplication("xterm", "XTerm");
    const auto privateXterm = firstWindow("VelXTerm");
    const auto plainXterm = firstWindow("debian-xterm");

    fixEverything({{"VelXTerm", "VelXTerm"}});
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(privateXterm); }));
    EXPECT_FALSE(probe->isIconic(plainXterm));
    engine->deactivate();
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(privateXterm); }));
}

TEST_F(X11PrivacyModeTest, AWindowOfAProcessWithSeveralIsHiddenWithItsSiblings) {
    XTestClient& client = startApplication("mail", "Mail", "inbox");
    const auto inbox = firstWindow("Mail");
    const auto draft =
        mapManaged(client, {.name = "draft", .instance = "mail", .className = "Mail"});
    const auto old = mapManaged(client, {.name = "old", .instance = "mail", .className = "Mail"});
    minimizeAsTheUser(old);

    fixEverything({{"Mail", "Mail"}, {"Mail", "Mail again"}});
    ASSERT_TRUE(waitUntil([&] { return allIconic({inbox, draft}); }));
    engine->deactivate();
    EXPECT_TRUE(waitUntil([&] {
        return noneIconic({inbox, draft});
    })) << "a private application listed twice is restored too";
    EXPECT_TRUE(probe->isIconic(old));
}

TEST_F(X11PrivacyModeTest, RestoreGivesTheFocusBackToTheWindowThatHadIt) {
    XTestClient& client = startApplication("mail", "Mail", "inbox");
    const auto inbox = firstWindow("Mail");
    const auto draft =
        mapManaged(client, {.name = "draft", .instance = "mail", .className = "Mail"});
    startApplication("editor", "Editor");
    const auto editor = firstWindow("Editor");
    probe->activate(inbox);
    ASSERT_TRUE(waitUntil([&] { return probe->activeWindow() == inbox; }));

    fixEverything({{"Mail", "Mail"}});
    ASSERT_TRUE(waitUntil([&] { return allIconic({inbox, draft}); }));
    probe->activate(editor);
    ASSERT_TRUE(waitUntil([&] { return probe->activeWindow() == editor; }));

    engine->deactivate();
    ASSERT_TRUE(waitUntil([&] { return noneIconic({inbox, draft}); }));
    EXPECT_TRUE(waitUntil([&] { return probe->activeWindow() == inbox; }));
}

TEST_F(X11PrivacyModeTest, AWindowThatOpensWhilePrivacyModeIsOnIsHiddenAndRestored) {
    WorkspaceObserver observer(*workspace);
    observer.onAppAppeared = [&](const std::string& bundleID) { engine->reapply(bundleID); };
    observer.start();
    XTestClient& client = startApplication("mail", "Mail", "inbox");
    const auto inbox = firstWindow("Mail");
    startApplication("editor", "Editor");
    waitUntilFocused("Editor");

    fixEverything({{"Mail", "Mail"}});
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(inbox); }));
    const auto late = mapManaged(client, {.name = "late", .instance = "mail", .className = "Mail"});
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(late); })) << "the new window stayed";
    EXPECT_EQ(hiding->isHidden("Mail"), true);

    engine->deactivate();
    EXPECT_TRUE(waitUntil([&] { return noneIconic({inbox, late}); }));
}

TEST_F(X11PrivacyModeTest, AnApplicationLaunchedDuringPrivacyModeIsHiddenAgainAndStaysHidden) {
    WorkspaceObserver observer(*workspace);
    Names appeared;
    observer.onAppAppeared = [&](const std::string& bundleID) {
        appeared.push_back(bundleID);
        engine->reapply(bundleID);
    };
    observer.start();
    startApplication("other", "Other");
    engine->activate({"Chat"});

    startApplication("chat", "Chat");
    const auto chat = firstWindow("Chat");
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(chat); }));
    EXPECT_EQ(hiding->isHidden("Chat"), true);
    EXPECT_NE(std::find(appeared.begin(), appeared.end(), "Chat"), appeared.end());

    engine->deactivate();
    // Restoring shows only what was visible when privacy mode began; Chat was not running.
    startApplication("marker", "Marker");
    ASSERT_TRUE(waitUntil(
        [&] { return std::find(appeared.begin(), appeared.end(), "Marker") != appeared.end(); }));
    EXPECT_TRUE(probe->isIconic(chat));
}

TEST_F(X11PrivacyModeTest, AnApplicationThatIsNotRunningHasNoHiddenState) {
    startApplication("present", "Present");
    EXPECT_FALSE(hiding->isRunning("Absent"));
    EXPECT_EQ(hiding->isHidden("Absent"), std::nullopt);
    hiding->hide("Absent");
    hiding->unhide("Absent");
    EXPECT_TRUE(hiding->isRunning("Present"));
    EXPECT_EQ(hiding->isHidden("Present"), false);
}

TEST_F(X11PrivacyModeTest, TheObserverReportsLaunchesAndActivationsByApplicationID) {
    writeDesktopEntry("org.example.Notes", "Name=Notes\nStartupWMClass=Notes\n");
    startApplication("browser", "Browser");
    waitUntilFocused("Browser");
    auto observer = std::make_unique<WorkspaceObserver>(*workspace);
    Names appeared;
    observer->onAppAppeared = [&](const std::string& bundleID) { appeared.push_back(bundleID); };
    observer->start();

    startApplication("notes", "Notes");
    ASSERT_TRUE(waitUntil([&] { return appeared.size() >= 1; }));
    // A new window gets the focus from openbox; activating makes sure of it.
    workspace->activateIgnoringOtherApps(firstInstance("org.example.Notes"));
    ASSERT_TRUE(waitUntil([&] { return appeared.size() == 2; }))
        << ::testing::PrintToString(appeared);
    EXPECT_EQ(appeared, (Names{"org.example.Notes", "org.example.Notes"}));

    workspace->activateIgnoringOtherApps(firstInstance("Browser"));
    ASSERT_TRUE(waitUntil([&] { return appeared.size() == 3; }))
        << ::testing::PrintToString(appeared);
    EXPECT_EQ(appeared.back(), "Browser");

    observer.reset();
    Names afterwards;
    workspace->observeLaunches(
        [&](const AppInstance& instance) { afterwards.push_back(*instance.bundleID); });
    startApplication("late", "Late");
    ASSERT_TRUE(waitUntil([&] { return afterwards == Names{"Late"}; }));
    EXPECT_EQ(appeared.size(), 3u);
}

}  // namespace
}  // namespace velvane::testing
