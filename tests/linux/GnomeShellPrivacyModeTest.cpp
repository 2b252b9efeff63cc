// Privacy mode as the application runs it, on GNOME Shell: Fix Everything and the hide engine
// over SystemAppHiding over the compositor workspace over Velvane's Shell extension, with a
// native Wayland client and XWayland clients.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/privacy/PrivateAppsInspector.h"
#include "Velvane/privacy/WorkspaceObserver.h"
#include "tests/linux/CompositorPrivacyModeTest.h"
#include "tests/linux/GnomeShellFixture.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {
namespace {

using Ids = std::vector<std::uint64_t>;

class GnomeShellPrivacyModeTest : public CompositorPrivacyModeTest<GnomeShellFixture> {
  protected:
    // Whether the workspace lists the window as minimized.
    bool seenMinimized(std::uint64_t window) {
        for (const AppInstance& instance : workspace->runningApplications()) {
            const auto& minimized = instance.minimizedWindows;
            if (std::find(minimized.begin(), minimized.end(), window) != minimized.end()) {
                return true;
            }
        }
        return false;
    }

    std::uint64_t windowIdOf(ChildProcess& client) {
        const auto window = waitForWindowOf(client);
        if (!window) {
            throw std::runtime_error("no window");
        }
        return window->id;
    }

    const std::vector<TargetApp> privateApps = {{notesID, "Notes"}, {diaryID, "Diary"}};
};

TEST_F(GnomeShellPrivacyModeTest, FixEverythingHidesBothKindsAndRestoreBringsBackExactlyThose) {
    const auto notes = windowIdOf(startNotes());
    // Diary runs as two processes; the user had minimized the second one's window.
    const auto diary = windowIdOf(startXterm("Diary"));
    const auto minimizedDiary = windowIdOf(startXterm("Diary"));
    const auto other = windowIdOf(startXterm("Other"));
    ASSERT_TRUE(shell->ask("Minimize", minimizedDiary));
    ASSERT_TRUE(waitForShell([&] { return shellMinimized(minimizedDiary) == true; }));
    // The Shell tells of the change when it is next idle, which may come after its answer.
    ASSERT_TRUE(waitForShell([&] { return seenMinimized(minimizedDiary); }));
    ASSERT_EQ(workspace->runningApplications(diaryID).size(), 2u);
    EXPECT_EQ(PrivateAppsInspector::report(*workspace, privateApps).visibleCount, 2);

    fixEverything(privateApps);
    EXPECT_TRUE(waitForShell([&] {
        return allMinimized({notes, diary, minimizedDiary});
    })) << "a private window stayed on screen";
    EXPECT_EQ(hiding->isHidden(notesID), true);
    EXPECT_EQ(hiding->isHidden(diaryID), true);
    EXPECT_EQ(PrivateAppsInspector::report(*workspace, privateApps).visibleCount, 0);
    EXPECT_EQ(shellMinimized(other), false);

    engine->deactivate();
    EXPECT_TRUE(waitForShell([&] {
        return noneMinimized({notes, diary});
    })) << "Restore left a window hidden";
    EXPECT_EQ(shellMinimized(minimizedDiary), true)
        << "Restore showed a window the user had minimized";
    EXPECT_EQ(shellMinimized(other), false);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(GnomeShellPrivacyModeTest, APrivateWindowActivatedWhileHiddenIsHiddenAgain) {
    WorkspaceObserver observer(*workspace);
    std::vector<std::string> appeared;
    observer.onAppAppeared = [&](const std::string& bundleID) {
        appeared.push_back(bundleID);
        engine->reapply(bundleID);
    };
    observer.start();
    const auto notes = windowIdOf(startNotes());
    const auto diary = windowIdOf(startXterm("Diary"));
    const auto other = windowIdOf(startXterm("Other"));

    // The user works in another application, the newest.
    settleFocusOn(other);

    fixEverything(privateApps);
    ASSERT_TRUE(waitForShell([&] { return allMinimized({notes, diary}); }));
    for (const auto window : {notes, diary}) {
        ASSERT_TRUE(waitForShell([&] { return windows->activeWindow() == other; }))
            << "the focus went back to the user's application";
        appeared.clear();
        // As a click on the application in the dash would.
        ASSERT_TRUE(shell->ask("Activate", window));
        EXPECT_TRUE(waitForShell([&] { return !appeared.empty(); }))
            << "the activation was reported";
        EXPECT_TRUE(waitForShell([&] { return shellMinimized(window) == true; }))
            << "the activated private window was hidden again";
    }
    EXPECT_EQ(shellMinimized(other), false);

    engine->deactivate();
    EXPECT_TRUE(waitForShell([&] { return noneMinimized({notes, diary}); }));
}

TEST_F(GnomeShellPrivacyModeTest, APrivateApplicationStartedWhilePrivacyModeIsOnIsHidden) {
    WorkspaceObserver observer(*workspace);
    observer.onAppAppeared = [&](const std::string& bundleID) { engine->reapply(bundleID); };
    observer.start();
    const auto other = windowIdOf(startXterm("Other"));
    engine->activate({notesID, diaryID});

    const auto notes = windowIdOf(startNotes());
    EXPECT_TRUE(waitForShell([&] { return shellMinimized(notes) == true; }))
        << "the launched private application was hidden";
    EXPECT_EQ(shellMinimized(other), false);
}

TEST_F(GnomeShellPrivacyModeTest, AnExtensionDisabledDuringPrivacyModeHidesNothingAndLosesNothing) {
    const auto notes = windowIdOf(startNotes());
    ASSERT_TRUE(shell->setExtensionEnabled(false));
    ASSERT_TRUE(waitForShell([&] { return !windows->available(); }));

    fixEverything(privateApps);
    EXPECT_EQ(hiding->isRunning(notesID), false) << "nothing is seen, so nothing is hidden";
    EXPECT_EQ(shell->extensionState(), 2);
    ASSERT_TRUE(shell->setExtensionEnabled(true));
    ASSERT_TRUE(waitForShell([&] { return windows->available(); }));
    EXPECT_EQ(shellMinimized(notes), false);
    engine->deactivate();
    EXPECT_EQ(shellMinimized(notes), false);
    EXPECT_EQ(log.lines().size(), 2u) << "one line when it went, one when it came back";
}

// The Shell disables extensions while the screen is locked: a restore asked for then keeps what
// it has to show, and shows it once the extension is back.
TEST_F(GnomeShellPrivacyModeTest, ARestoreWhileTheExtensionIsAwayIsFinishedWhenItComesBack) {
    const auto notes = windowIdOf(startNotes());
    const auto diary = windowIdOf(startXterm("Diary"));
    fixEverything(privateApps);
    ASSERT_TRUE(waitForShell([&] { return allMinimized({notes, diary}); }));

    ASSERT_TRUE(shell->setExtensionEnabled(false));
    ASSERT_TRUE(waitForShell([&] { return !windows->available(); }));
    engine->deactivate();
    EXPECT_FALSE(hiding->finishPendingRestores()) << "nothing can be reached yet";
    EXPECT_EQ(hiding->pendingRestores().windows.size(), 2u);

    ASSERT_TRUE(shell->setExtensionEnabled(true));
    ASSERT_TRUE(waitForShell([&] { return windows->available(); }));
    EXPECT_TRUE(hiding->finishPendingRestores());
    EXPECT_TRUE(waitForShell([&] { return noneMinimized({notes, diary}); }));
    EXPECT_TRUE(hiding->pendingRestores().windows.empty());
}

// Privacy mode turned on while the extension is away: once it is back, the private windows on
// screen are hidden, and Restore shows them again; a window the user had minimized stays so.
TEST_F(GnomeShellPrivacyModeTest, WindowsHiddenAfterTheExtensionCameBackAreRestored) {
    WorkspaceObserver observer(*workspace);
    observer.onAppAppeared = [&](const std::string& bundleID) { engine->reapply(bundleID); };
    observer.start();
    const auto notes = windowIdOf(startNotes());
    const auto diary = windowIdOf(startXterm("Diary"));
    const auto minimizedDiary = windowIdOf(startXterm("Diary"));
    ASSERT_TRUE(shell->ask("Minimize", minimizedDiary));
    ASSERT_TRUE(waitForShell([&] { return shellMinimized(minimizedDiary) == true; }));
    ASSERT_TRUE(shell->setExtensionEnabled(false));
    ASSERT_TRUE(waitForShell([&] { return !windows->available(); }));

    fixEverything(privateApps);
    ASSERT_TRUE(shell->setExtensionEnabled(true));
    EXPECT_TRUE(waitForShell([&] {
        return allMinimized({notes, diary});
    })) << "the private windows were hidden once they could be seen";
    engine->deactivate();
    EXPECT_TRUE(waitForShell([&] {
        return noneMinimized({notes, diary});
    })) << "Restore showed what privacy mode had hidden";
    EXPECT_EQ(shellMinimized(minimizedDiary), true);
}

// The Shell keeps running the extension it loaded at its start until it starts again, so after
// an upgrade of Velvane it may be one that does not know MinimizeAll: the windows are then
// minimized one request each.
class GnomeShellEarlierExtensionTest : public GnomeShellPrivacyModeTest {
  protected:
    GnomeShellHarness::Options options() const override {
        GnomeShellHarness::Options options = GnomeShellPrivacyModeTest::options();
        options.extension = earlierExtension();
        return options;
    }

  private:
    // Velvane's extension with MinimizeAll taken out of its interface.
    std::filesystem::path earlierExtension() const {
        const std::filesystem::path folder = earlier_.path() / "extension";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(
            std::filesystem::path(VELVANE_GNOME_EXTENSION_DIR) / "metadata.json",
            folder / "metadata.json");
        std::ifstream source(std::filesystem::path(VELVANE_GNOME_EXTENSION_DIR) / "extension.js");
        std::string script((std::istreambuf_iterator<char>(source)), {});
        const std::string method =
            "    <method name=\"MinimizeAll\">\n"
            "      <arg type=\"s\" direction=\"in\" name=\"token\"/><arg type=\"at\" "
            "direction=\"in\" name=\"ids\"/>\n"
            "    </method>\n";
        const auto at = script.find(method);
        EXPECT_NE(at, std::string::npos) << "the extension's interface has no MinimizeAll";
        if (at != std::string::npos) {
            script.erase(at, method.size());
        }
        std::ofstream(folder / "extension.js") << script;
        return folder;
    }

    TemporaryDirectory earlier_;
};

TEST_F(GnomeShellEarlierExtensionTest, HidesEveryPrivateWindowOneRequestEach) {
    const auto notes = windowIdOf(startNotes());
    const auto diary = windowIdOf(startXterm("Diary"));
    const auto secondDiary = windowIdOf(startXterm("Diary"));

    fixEverything(privateApps);
    EXPECT_TRUE(waitForShell([&] {
        return allMinimized({notes, diary, secondDiary});
    })) << "a private window stayed on screen";

    engine->deactivate();
    EXPECT_TRUE(waitForShell([&] { return noneMinimized({notes, diary, secondDiary}); }));
}

// The Shell's window tracker takes xterm -class VelXTerm for Debian's xterm (its instance is
// "xterm"); its word is one hint among the window's own, and the class decides.
TEST_F(GnomeShellPrivacyModeTest, AnXtermOfAPrivateClassIsHiddenBesideDebiansXtermEntry) {
    const auto privateXterm =
        windowIdOf(shell->launch({*findProgram("xterm"), "-class", privateXtermID}));
    const auto other = windowIdOf(startXterm("Other"));

    fixEverything({{privateXtermID, "VelXTerm"}});
    EXPECT_TRUE(waitForShell([&] { return shellMinimized(privateXterm) == true; }))
        << "the private xterm stayed on screen";
    EXPECT_EQ(shellMinimized(other), false);
    engine->deactivate();
    EXPECT_TRUE(waitForShell([&] { return shellMinimized(privateXterm) == false; }));
}

}  // namespace
}  // namespace velvane::testing
