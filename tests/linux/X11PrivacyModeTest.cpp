#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/SystemAppHiding.h"
#include "Velvane/WorkspaceObserver.h"
#include "core/HideEngine.h"
#include "tests/linux/X11WorkspaceFixture.h"

namespace velvane::testing {
namespace {

using Names = std::vector<std::string>;

// Privacy mode as the application runs it: the hide engine over SystemAppHiding over the X11
// workspace, with real windows under openbox.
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

    void minimizeAsTheUser(std::uint32_t window) {
        probe->iconify(window);
        ASSERT_TRUE(waitUntil([&] { return probe->isIconic(window); }));
    }

    std::unique_ptr<SystemAppHiding> hiding;
    std::unique_ptr<HideEngine> engine;
};

TEST_F(X11PrivacyModeTest, HidesVisiblePrivateAppsAndRestoresExactlyThose) {
    startApplication("mail", "Mail");
    startApplication("diary", "Diary");
    startApplication("editor", "Editor");
    const auto mail = firstWindow("Mail");
    const auto diary = firstWindow("Diary");
    const auto editor = firstWindow("Editor");
    minimizeAsTheUser(diary);

    engine->activate({"Mail", "Diary", "Chat"});
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(mail); }));
    EXPECT_TRUE(probe->hasHiddenState(mail));
    EXPECT_TRUE(probe->isIconic(diary));
    EXPECT_FALSE(probe->isIconic(editor));
    EXPECT_EQ(hiding->isHidden("Mail"), true);

    engine->deactivate();
    ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(mail); }));
    EXPECT_TRUE(waitUntil([&] { return probe->activeWindow() == mail; }));
    EXPECT_EQ(workspace->frontmostApplication()->bundleID, "Mail");
    // The one the user had minimized stays so.
    EXPECT_TRUE(probe->isIconic(diary));
    EXPECT_EQ(hiding->isHidden("Diary"), true);
    EXPECT_FALSE(probe->isIconic(editor));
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

TEST_F(X11PrivacyModeTest, IsHiddenAsksTheFirstInstanceWhileHideAndUnhideActOnAll) {
    XTestClient& first = startApplication("twin", "Twin");
    XTestClient& second = startApplication("twin", "Twin");
    const auto instances = waitForInstances("Twin", 2);
    ASSERT_EQ(instances.size(), 2u);
    ASSERT_EQ(instances[0].processID, first.pid());
    ASSERT_EQ(instances[1].processID, second.pid());
    const auto firstTwin = static_cast<std::uint32_t>(instances[0].windows.front());
    const auto secondTwin = static_cast<std::uint32_t>(instances[1].windows.front());

    minimizeAsTheUser(secondTwin);
    EXPECT_EQ(hiding->isHidden("Twin"), false);
    probe->activate(secondTwin);
    ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(secondTwin); }));
    minimizeAsTheUser(firstTwin);
    EXPECT_EQ(hiding->isHidden("Twin"), true);

    hiding->unhide("Twin");
    ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(firstTwin); }));
    // Each instance is brought to the front in turn, so the last one ends frontmost.
    EXPECT_TRUE(waitUntil([&] { return probe->activeWindow() == secondTwin; }));

    hiding->hide("Twin");
    EXPECT_TRUE(
        waitUntil([&] { return probe->isIconic(firstTwin) && probe->isIconic(secondTwin); }));
    EXPECT_EQ(hiding->isHidden("Twin"), true);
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
