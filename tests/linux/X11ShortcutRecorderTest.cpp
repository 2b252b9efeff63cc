#include <Qt>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/shell/HotkeyManager.h"
#include "Velvane/shell/PrivacyShortcutRecorder.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11GlobalShortcuts.h"
#include "platform/linux/x11/X11KeyboardMap.h"
#include "platform/linux/x11/X11KeysymNames.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XServerHarness.h"

namespace velvane {
namespace {

constexpr const char* kXdotool = "/usr/bin/xdotool";
// Used after what must not fire: once it has fired, every earlier key event has been read.
constexpr const char* kSentinel = "sentinel";
const KeyCombination kSentinelKeys{.key = "j", .control = true, .alt = true, .super = true};

void use(const std::string& keys) {
    ASSERT_EQ(PosixProcessRunner().run(kXdotool, {"key", keys}).exitStatus, 0) << keys;
}

// Another X client holding a combination, as a program with a shortcut of its own does.
class OtherClientGrab {
  public:
    explicit OtherClientGrab(const KeyCombination& combination) : keyboard_(connection_.raw()) {
        const std::pair<bool, unsigned> bits[] = {
            {combination.control, XCB_MOD_MASK_CONTROL},
            {combination.shift, XCB_MOD_MASK_SHIFT},
            {combination.alt, keyboard_.altMask()},
            {combination.super, keyboard_.superMask()},
        };
        unsigned mask = 0;
        for (const auto& [held, bit] : bits) {
            mask |= held ? bit : 0U;
        }
        const auto modifiers = static_cast<std::uint16_t>(mask);
        const auto keys = keyboard_.keycodes(*X11KeysymNames::keysym(combination.key));
        grabbed_ = !keys.empty();
        for (const xcb_keycode_t key : keys) {
            std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
                xcb_request_check(
                    connection_.raw(),
                    xcb_grab_key_checked(connection_.raw(), 0, connection_.root(), modifiers, key,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
                &std::free);
            grabbed_ = grabbed_ && error == nullptr;
        }
    }

    bool grabbed() const { return grabbed_; }

  private:
    X11Connection connection_;
    X11KeyboardMap keyboard_;
    bool grabbed_ = false;
};

class X11ShortcutRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = testing::XServerHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_X11_TEST_PACKAGES)";
        }
        if (!testing::programInstalled(kXdotool)) {
            GTEST_SKIP() << kXdotool << " is not installed (see VELVANE_SHELL_TEST_PACKAGES)";
        }
        harness = std::make_unique<testing::XServerHarness>();
        store = std::make_unique<XdgDefaultsDatabase>(XdgDefaultsDatabase::forCurrentUser());
    }

    void TearDown() override {
        recorder.reset();
        manager.reset();
        shortcuts.reset();
        store.reset();
        harness.reset();
    }

    void startApplication() {
        shortcuts = std::make_unique<X11GlobalShortcuts>(*store, log);
        shortcuts->onKeyUp(kSentinel, [this] { ++sentinelUses; });
        shortcuts->define(kSentinel, kSentinelKeys);
        manager = std::make_unique<HotkeyManager>(*shortcuts);
        manager->onToggle = [this] { ++toggles; };
        manager->start();
        recorder = makePrivacyShortcutRecorder(*shortcuts, [] { return std::string("en"); });
    }

    // Whether pressing and releasing the keys toggles privacy mode.
    bool togglesWith(const std::string& keys) {
        const int before = toggles;
        use(keys);
        const int sentinelBefore = sentinelUses;
        use("ctrl+alt+super+j");
        EXPECT_TRUE(testing::waitUntil([&] { return sentinelUses == sentinelBefore + 1; }))
            << "the sentinel never fired";
        return toggles == before + 1;
    }

    void record(int key, int modifiers) {
        recorder->startRecording();
        EXPECT_TRUE(recorder->handleKey(key, modifiers));
        EXPECT_FALSE(recorder->recording());
    }

    std::unique_ptr<testing::XServerHarness> harness;
    std::unique_ptr<XdgDefaultsDatabase> store;
    testing::RecordingSystemLog log;
    std::unique_ptr<X11GlobalShortcuts> shortcuts;
    std::unique_ptr<HotkeyManager> manager;
    std::unique_ptr<ShortcutRecorder> recorder;
    int toggles = 0;
    int sentinelUses = 0;
};

TEST_F(X11ShortcutRecorderTest, ARecordedCombinationWorksSystemWideAtOnce) {
    startApplication();
    ASSERT_TRUE(togglesWith("ctrl+alt+super+h"));

    record(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(recorder->displayText(), "Shift+Ctrl+K");
    EXPECT_EQ(recorder->message(), "");
    EXPECT_TRUE(togglesWith("ctrl+shift+k"));
    EXPECT_FALSE(togglesWith("ctrl+alt+super+h"));

    record(Qt::Key_F7, Qt::MetaModifier);
    EXPECT_TRUE(togglesWith("super+F7"));
    EXPECT_FALSE(togglesWith("ctrl+shift+k"));

    record(Qt::Key_Backspace, 0);
    EXPECT_EQ(recorder->displayText(), "None");
    EXPECT_FALSE(togglesWith("super+F7"));
}

TEST_F(X11ShortcutRecorderTest,
       ACombinationAnotherClientHoldsIsRefusedAndThePreviousOneStillWorks) {
    const KeyCombination held{.key = "k", .control = true, .alt = true};
    const OtherClientGrab other(held);
    ASSERT_TRUE(other.grabbed());
    startApplication();
    record(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(togglesWith("ctrl+shift+h"));

    record(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(recorder->message(), "This shortcut is used by another program");
    EXPECT_EQ(recorder->displayText(), "Shift+Ctrl+H");
    EXPECT_EQ(shortcuts->failure(HotkeyManager::shortcutName), std::nullopt);
    EXPECT_TRUE(togglesWith("ctrl+shift+h"));

    // The next run starts with the combination the user kept.
    recorder.reset();
    manager.reset();
    shortcuts.reset();
    startApplication();
    EXPECT_EQ(recorder->displayText(), "Shift+Ctrl+H");
    EXPECT_TRUE(togglesWith("ctrl+shift+h"));
}

TEST_F(X11ShortcutRecorderTest, AKeyTheKeyboardLacksIsRefusedAndThePreviousOneStillWorks) {
    startApplication();
    // Xvfb's keyboard map has no F35.
    record(Qt::Key_F35, Qt::ControlModifier);
    EXPECT_EQ(recorder->message(), "This key is not on your keyboard");
    EXPECT_EQ(recorder->displayText(), "Ctrl+Alt+Super+H");
    EXPECT_TRUE(togglesWith("ctrl+alt+super+h"));
}

}  // namespace
}  // namespace velvane
