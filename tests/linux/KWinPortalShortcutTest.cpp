/*
 * Presses real key combinations in a headless KWin and checks that KDE's portal turns them into
 * the callbacks of PortalGlobalShortcuts, up to HotkeyManager switching privacy mode. The KWin
 * session comes up first, then the portal, then the shortcuts on the session's bus connection, and
 * they go down in reverse. A test defines a shortcut and waits until KDE has bound its key before
 * it presses anything, since an earlier press would find no shortcut. Results arrive some time
 * after a press, so they are waited for and then compared exactly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/privacy/SystemAppHiding.h"
#include "Velvane/shell/HotkeyManager.h"
#include "core/HideEngine.h"
#include "platform/linux/dbus/PortalGlobalShortcuts.h"
#include "platform/linux/wayland/CompositorWorkspace.h"
#include "tests/linux/KWinFixture.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/harness/KdePortalHarness.h"

namespace velvane::testing {
namespace {

using Uses = std::vector<std::string>;

// Linux input key codes.
constexpr int kLeftControl = 29;
constexpr int kLeftAlt = 56;
constexpr int kLeftMeta = 125;
constexpr int kH = 35;
constexpr int kJ = 36;
// Qt's key codes with their modifiers, as KDE's shortcut service binds them.
constexpr int kQtControlAltMetaH = 0x1C000048;
// Ctrl is 0x04000000 and Alt 0x08000000, together 0x0C000000, and J is 0x4A. Meta adds 0x10000000,
// which gives the 0x1C of the constant above.
constexpr int kQtControlAltJ = 0x0C00004A;

// Releases in reverse, so the modifiers are down before the last key and stay down until it is up:
// {29, 56, 35} gives press:29, press:56, press:35, release:35, release:56, release:29.
std::vector<std::string> typed(const std::vector<int>& keys) {
    std::vector<std::string> events;
    for (int key : keys) {
        events.push_back("press:" + std::to_string(key));
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        events.push_back("release:" + std::to_string(*key));
    }
    return events;
}

// The global shortcuts through KDE's GlobalShortcuts portal on a headless KWin, with the keys
// pressed through KWin's fake input.
class KWinPortalShortcutTest : public KWinFixture {
  protected:
    void SetUp() override {
        KWinFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the code below would go on and use a bus that may never have been made.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (const auto missing = KdePortalHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_KWIN_TEST_PACKAGES)";
        }
        if (!fakeKeysAvailable()) {
            GTEST_SKIP() << "velvane-test-fake-keys was not built: plasma-wayland-protocols is "
                            "not installed (see VELVANE_KWIN_TEST_PACKAGES)";
        }
        portal = std::make_unique<KdePortalHarness>();
        shortcuts = std::make_unique<PortalGlobalShortcuts>(*bus, store, log);
    }

    // The shortcuts were made on the connection that the base TearDown closes, so they go before
    // it. This also runs after a skipped SetUp, when the pointers are still empty and reset() does
    // nothing.
    void TearDown() override {
        shortcuts.reset();
        portal.reset();
        KWinFixture::TearDown();
    }

    // Both handlers are in place before the wait, so a press sent after this returns finds them.
    // The default combination must arrive at KDE as Ctrl+Alt+Meta+H.
    void defineAndWatch(Uses& uses) {
        shortcuts->define(HotkeyManager::shortcutName, HotkeyManager::defaultCombination());
        shortcuts->onKeyDown(HotkeyManager::shortcutName, [&] { uses.push_back("down"); });
        shortcuts->onKeyUp(HotkeyManager::shortcutName, [&] { uses.push_back("up"); });
        waitUntilBound(kQtControlAltMetaH);
    }

    // Waits for two things in turn: the shortcuts' own view that they are in force, and then KDE's
    // list of keys for this session, which must hold this key and no other. The second matters
    // when a key is changed, as from H to J.
    void waitUntilBound(int qtKey) {
        ASSERT_TRUE(waitUntil([&] { return shortcuts->inForce(); }))
            << ::testing::PrintToString(log.lines());
        ASSERT_TRUE(waitUntil([&] {
            return KdePortalHarness::boundKeys(shortcuts->sessionToken(),
                                               HotkeyManager::shortcutName) ==
                   std::vector<int>{qtKey};
        }));
    }

    InMemoryDefaultsDatabase store;
    std::unique_ptr<KdePortalHarness> portal;
    std::unique_ptr<PortalGlobalShortcuts> shortcuts;
};

TEST_F(KWinPortalShortcutTest, APressRunsKeyDownAndItsReleaseKeyUp) {
    Uses uses;
    waitForWindowOf(startWaylandClient());
    defineAndWatch(uses);

    pressKeysThroughKWin(typed({kLeftControl, kLeftAlt, kLeftMeta, kH}));
    // Waits for two or more and compares afterwards, so a callback that ran too often fails the
    // comparison instead of being overlooked.
    EXPECT_TRUE(waitUntil([&] { return uses.size() >= 2; })) << kwin->compositorLog();
    EXPECT_EQ(uses, (Uses{"down", "up"}));
    EXPECT_EQ(shortcuts->failure(HotkeyManager::shortcutName), std::nullopt);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

TEST_F(KWinPortalShortcutTest, KeyUpWaitsForTheRelease) {
    Uses uses;
    waitForWindowOf(startWaylandClient());
    defineAndWatch(uses);
    const std::vector<std::string> press = {"press:29", "press:56", "press:125", "press:35"};
    pressKeysThroughKWin(press);
    ASSERT_TRUE(waitUntil([&] { return !uses.empty(); }));
    // KWin has handled a later key event once the helper returns.
    pressKeysThroughKWin({"press:42", "release:42"});
    // A key up that ran on the press itself, or on the other key, would show here as a second
    // entry.
    EXPECT_EQ(uses, (Uses{"down"}));
    pressKeysThroughKWin({"release:35", "release:125", "release:56", "release:29"});
    EXPECT_TRUE(waitUntil([&] { return uses.size() >= 2; }));
    EXPECT_EQ(uses, (Uses{"down", "up"}));
}

TEST_F(KWinPortalShortcutTest, OtherKeysAndAClearedShortcutRunNothing) {
    Uses uses;
    defineAndWatch(uses);
    // The same keys without Meta, which must not count as the shortcut.
    pressKeysThroughKWin(typed({kLeftControl, kLeftAlt, kH}));
    shortcuts->clear(HotkeyManager::shortcutName);
    // Without this wait the full combination below could arrive while the shortcut is still bound,
    // and would rightly run it.
    ASSERT_TRUE(waitUntil([&] { return !shortcuts->inForce(); }));
    pressKeysThroughKWin(typed({kLeftControl, kLeftAlt, kLeftMeta, kH}));

    // A shortcut that is in force again is the marker that the presses before were handled.
    shortcuts->record(HotkeyManager::shortcutName, {"j", true, true, false, false});
    waitUntilBound(kQtControlAltJ);
    pressKeysThroughKWin(typed({kLeftControl, kLeftAlt, kJ}));
    ASSERT_TRUE(waitUntil([&] { return uses.size() >= 2; }));
    // Only the press of J may account for these two entries. Had either earlier press run the
    // handlers, their entries would stand in the list too.
    EXPECT_EQ(uses, (Uses{"down", "up"}));
    EXPECT_EQ(shortcuts->displayText(HotkeyManager::shortcutName), "Ctrl+Alt+J");
}

TEST_F(KWinPortalShortcutTest, TheShortcutTurnsPrivacyModeOnAndOff) {
    // Gives the terminal's app_id a desktop entry, by which the workspace can name the application
    // to hide.
    writeDesktopEntry(kWaylandAppID, "Name=Weston Terminal\n");
    CompositorWorkspace workspace(*windows, ::getpid());
    SystemAppHiding hiding(workspace);
    HideEngine engine(hiding);
    bool on = false;
    HotkeyManager hotkeys(*shortcuts);
    // Set before start(), which also defines the shortcut: nothing else in this test does so
    // before the wait for its key.
    hotkeys.onToggle = [&] {
        on = !on;
        if (on) {
            engine.activate({kWaylandAppID});
        } else {
            engine.deactivate();
        }
    };
    hotkeys.start();
    const CompositorWindow terminal = waitForWindowOf(startWaylandClient());
    waitUntilBound(kQtControlAltMetaH);

    pressKeysThroughKWin(typed({kLeftControl, kLeftAlt, kLeftMeta, kH}));
    EXPECT_TRUE(waitUntil([&] { return isMinimized(terminal.id); }));
    pressKeysThroughKWin(typed({kLeftControl, kLeftAlt, kLeftMeta, kH}));
    // Asks for both the switched state and the window, so the window's return is tied to the
    // second press having reached onToggle.
    EXPECT_TRUE(waitUntil([&] { return !on && !isMinimized(terminal.id); }));
}

TEST_F(KWinPortalShortcutTest, WithoutThePortalTheShortcutIsUnavailableAndLogged) {
    // Removed before the shortcut is defined, so the request finds no portal to answer it.
    portal.reset();
    std::vector<std::string> failed;
    shortcuts->onFailure([&](const std::string& name, ShortcutFailure failure) {
        EXPECT_EQ(failure, ShortcutFailure::unavailable);
        failed.push_back(name);
    });
    shortcuts->define(HotkeyManager::shortcutName, HotkeyManager::defaultCombination());
    ASSERT_TRUE(waitUntil([&] { return !failed.empty(); }, std::chrono::seconds(10)));
    // One name means the failure was reported once; failure() keeps giving it afterwards, and the
    // log holds a single line.
    EXPECT_EQ(failed, std::vector<std::string>{HotkeyManager::shortcutName});
    EXPECT_EQ(shortcuts->failure(HotkeyManager::shortcutName), ShortcutFailure::unavailable);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().find("Velvane: los atajos de teclado globales no están"),
              std::string::npos);
}

}  // namespace
}  // namespace velvane::testing
