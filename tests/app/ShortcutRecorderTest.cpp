#include <Qt>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/ShortcutRecorderTexts.h"
#include "Velvane/shell/HotkeyManager.h"
#include "Velvane/shell/PrivacyShortcutRecorder.h"
#include "core/AppLanguage.h"
#include "tests/support/fakes/FakeGlobalShortcutService.h"

namespace velvane {
namespace {

constexpr const char* kName = "togglePrivacy";
constexpr int kCtrl = Qt::ControlModifier;
constexpr int kAlt = Qt::AltModifier;
constexpr int kShift = Qt::ShiftModifier;
// Super, as Qt reports it on X11.
constexpr int kSuper = Qt::MetaModifier;
constexpr int kKeypad = Qt::KeypadModifier;

const KeyCombination kDefault = HotkeyManager::defaultCombination();

struct KeyPress {
    int key;
    int modifiers;
};

class ShortcutRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager.onToggle = [this] { ++toggles; };
        manager.start();
        QObject::connect(recorder.get(), &ShortcutRecorder::displayTextChanged,
                         [this] { shownTexts.push_back(recorder->displayText().toStdString()); });
    }

    // Starts recording and presses the keys in turn; whether the recorder took each.
    std::vector<bool> record(const std::vector<KeyPress>& presses) {
        recorder->startRecording();
        std::vector<bool> taken;
        for (const auto& [key, modifiers] : presses) {
            taken.push_back(recorder->handleKey(key, modifiers));
        }
        return taken;
    }

    // Whether a use of the shortcut, as the service sees it, toggles privacy mode.
    bool shortcutToggles() {
        const int before = toggles;
        shortcuts.press(kName);
        shortcuts.release(kName);
        return toggles == before + 1;
    }

    testing::FakeGlobalShortcutService shortcuts;
    HotkeyManager manager{shortcuts};
    std::string language = "en";
    std::unique_ptr<ShortcutRecorder> recorder =
        makePrivacyShortcutRecorder(shortcuts, [this] { return language; });
    std::vector<std::string> shownTexts;
    int toggles = 0;
};

TEST_F(ShortcutRecorderTest, ShowsTheCombinationInForce) {
    EXPECT_EQ(recorder->displayText(), "Ctrl+Alt+Super+H");
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(recorder->message(), "");
    EXPECT_EQ(recorder->prompt(), QString::fromUtf8("Press a shortcut…"));
}

struct RecordingCase {
    KeyPress press;
    KeyCombination recorded;
    std::string shown;
};

TEST_F(ShortcutRecorderTest, AKeyWithAModifierIsRecordedAndInForceAtOnce) {
    const std::vector<RecordingCase> cases{
        {{Qt::Key_K, kCtrl | kAlt | kSuper},
         {.key = "k", .control = true, .alt = true, .super = true},
         "Ctrl+Alt+Super+K"},
        {{Qt::Key_X, kAlt | kShift}, {.key = "x", .alt = true, .shift = true}, "Shift+Alt+X"},
        {{Qt::Key_P, kSuper}, {.key = "p", .super = true}, "Super+P"},
        {{Qt::Key_F5, kCtrl}, {.key = "F5", .control = true}, "Ctrl+F5"},
        {{Qt::Key_F12, kShift}, {.key = "F12", .shift = true}, "Shift+F12"},
        {{Qt::Key_F35, kAlt}, {.key = "F35", .alt = true}, "Alt+F35"},
        {{Qt::Key_7, kCtrl | kAlt}, {.key = "7", .control = true, .alt = true}, "Ctrl+Alt+7"},
        {{Qt::Key_5, kCtrl | kKeypad}, {.key = "KP_5", .control = true}, "Ctrl+KP 5"},
        {{Qt::Key_Enter, kSuper | kKeypad}, {.key = "KP_Enter", .super = true}, "Super+KP Enter"},
        {{Qt::Key_Space, kCtrl}, {.key = "space", .control = true}, "Ctrl+Space"},
        {{Qt::Key_PageUp, kCtrl | kShift},
         {.key = "Page_Up", .control = true, .shift = true},
         "Shift+Ctrl+Page Up"},
        {{Qt::Key_Left, kAlt}, {.key = "Left", .alt = true}, "Alt+Left"},
        {{Qt::Key_Return, kSuper}, {.key = "Return", .super = true}, "Super+Return"},
        {{Qt::Key_Backtab, kCtrl | kShift},
         {.key = "Tab", .control = true, .shift = true},
         "Shift+Ctrl+Tab"},
        {{Qt::Key_Backspace, kCtrl | kAlt},
         {.key = "BackSpace", .control = true, .alt = true},
         "Ctrl+Alt+BackSpace"},
        {{Qt::Key_Escape, kAlt}, {.key = "Escape", .alt = true}, "Alt+Escape"},
        {{Qt::Key_BracketLeft, kCtrl}, {.key = "bracketleft", .control = true}, "Ctrl+Bracketleft"},
        {{Qt::Key_QuoteLeft, kSuper}, {.key = "grave", .super = true}, "Super+Grave"},
    };
    for (const auto& [press, recorded, shown] : cases) {
        SCOPED_TRACE(shown);
        shownTexts.clear();
        EXPECT_EQ(record({press}), std::vector<bool>{true});
        EXPECT_EQ(shortcuts.combination(kName), recorded);
        EXPECT_FALSE(recorder->recording());
        EXPECT_EQ(recorder->displayText().toStdString(), shown);
        EXPECT_EQ(shownTexts, std::vector<std::string>{shown});
        EXPECT_EQ(recorder->message(), "");
        EXPECT_TRUE(shortcutToggles());
    }
}

TEST_F(ShortcutRecorderTest, KeysThatMakeNoCombinationKeepRecording) {
    const std::vector<KeyPress> presses{
        {Qt::Key_Control, kCtrl},
        {Qt::Key_Shift, kCtrl | kShift},
        {Qt::Key_Meta, kSuper},
        {Qt::Key_Super_L, kSuper},
        {Qt::Key_Alt, kAlt},
        {Qt::Key_H, 0},
        {Qt::Key_H, kShift},
        {Qt::Key_Exclam, kShift},
        {Qt::Key_Left, kShift},
        {Qt::Key_F5, 0},
        {Qt::Key_Tab, 0},
        // Symbols and keys that no table names.
        {Qt::Key_Exclam, kCtrl | kShift},
        {Qt::Key_VolumeUp, kCtrl},
        {Qt::Key_Eacute, kAlt},
    };
    EXPECT_EQ(record(presses), std::vector<bool>(presses.size(), true));
    EXPECT_TRUE(recorder->recording());
    EXPECT_EQ(shortcuts.combination(kName), kDefault);
    EXPECT_TRUE(shownTexts.empty());

    EXPECT_EQ(recorder->handleKey(Qt::Key_J, kCtrl | kShift), true);
    EXPECT_EQ(shortcuts.combination(kName),
              (KeyCombination{.key = "j", .control = true, .shift = true}));
}

TEST_F(ShortcutRecorderTest, EscapeOrLosingFocusCancelsAndKeepsTheCombination) {
    record({{Qt::Key_Escape, 0}});
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(shortcuts.combination(kName), kDefault);

    record({{Qt::Key_Control, kCtrl}});
    recorder->cancelRecording();
    EXPECT_FALSE(recorder->recording());
    EXPECT_FALSE(recorder->handleKey(Qt::Key_K, kCtrl | kAlt));
    EXPECT_EQ(shortcuts.combination(kName), kDefault);
    EXPECT_TRUE(shownTexts.empty());
    EXPECT_TRUE(shortcutToggles());
}

TEST_F(ShortcutRecorderTest, BackspaceLeavesNoShortcutUntilOneIsRecorded) {
    record({{Qt::Key_Backspace, 0}});
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(shortcuts.combination(kName), std::nullopt);
    EXPECT_EQ(recorder->displayText(), "None");
    EXPECT_EQ(shownTexts, std::vector<std::string>{"None"});
    EXPECT_FALSE(shortcutToggles());

    record({{Qt::Key_H, kCtrl | kAlt | kSuper}});
    EXPECT_EQ(recorder->displayText(), "Ctrl+Alt+Super+H");
    EXPECT_TRUE(shortcutToggles());
}

struct RefusalCase {
    std::string what;
    std::function<void(testing::FakeGlobalShortcutService&)> arrange;
    KeyPress press;
    std::string message;
};

TEST_F(ShortcutRecorderTest, ARefusedCombinationIsExplainedAndThePreviousOneStaysInForce) {
    const std::vector<RefusalCase> cases{
        {"held by another program",
         [](auto& service) { service.holdElsewhere({.key = "k", .control = true, .alt = true}); },
         {Qt::Key_K, kCtrl | kAlt},
         "This shortcut is used by another program"},
        {"not on the keyboard",
         [](auto& service) { service.removeFromKeyboard("F13"); },
         {Qt::Key_F13, kCtrl},
         "This key is not on your keyboard"},
    };
    for (const auto& [what, arrange, press, message] : cases) {
        SCOPED_TRACE(what);
        arrange(shortcuts);
        record({press});
        EXPECT_FALSE(recorder->recording());
        EXPECT_EQ(recorder->message().toStdString(), message);
        EXPECT_EQ(shortcuts.combination(kName), kDefault);
        EXPECT_EQ(shortcuts.failure(kName), std::nullopt);
        EXPECT_EQ(recorder->displayText(), "Ctrl+Alt+Super+H");
        EXPECT_TRUE(shortcutToggles());

        // The next recording starts without the old message.
        recorder->startRecording();
        EXPECT_EQ(recorder->message(), "");
        recorder->cancelRecording();
    }
}

TEST_F(ShortcutRecorderTest, ARefusalAfterClearingLeavesTheShortcutCleared) {
    shortcuts.holdElsewhere({.key = "k", .super = true});
    record({{Qt::Key_Backspace, 0}});
    record({{Qt::Key_K, kSuper}});
    EXPECT_EQ(recorder->message(), "This shortcut is used by another program");
    EXPECT_EQ(shortcuts.combination(kName), std::nullopt);
    EXPECT_EQ(recorder->displayText(), "None");
    EXPECT_FALSE(shortcutToggles());
}

TEST_F(ShortcutRecorderTest, TextsFollowTheLanguage) {
    shortcuts.removeFromKeyboard("F20");
    record({{Qt::Key_Backspace, 0}});
    record({{Qt::Key_F20, kCtrl}});
    language = "es";
    recorder->refresh();
    EXPECT_EQ(recorder->displayText(), "Ninguno");
    EXPECT_EQ(recorder->prompt(), QString::fromUtf8("Pulsa un atajo…"));
    EXPECT_EQ(recorder->message(), QString::fromUtf8("Esta tecla no está en tu teclado"));
    EXPECT_FALSE(recorder->rightToLeft());
    language = "ar";
    EXPECT_TRUE(recorder->rightToLeft());
    // A code without a table reads English.
    language = "de";
    EXPECT_EQ(recorder->displayText(), "None");
}

TEST(ShortcutRecorderTexts, EveryLanguageHasEveryTextOfItsOwn) {
    const ShortcutRecorderTexts& english = ShortcutRecorderTexts::forLanguage("en");
    for (const std::string_view code : RawValues<AppLanguage>::texts) {
        if (code == "system") {
            continue;
        }
        SCOPED_TRACE(code);
        const ShortcutRecorderTexts& texts = ShortcutRecorderTexts::forLanguage(code);
        for (const std::string_view text :
             {texts.prompt, texts.none, texts.heldByAnotherProgram, texts.keyNotOnKeyboard}) {
            EXPECT_FALSE(text.empty());
        }
        if (code != "en") {
            EXPECT_NE(texts.prompt, english.prompt);
            EXPECT_NE(texts.none, english.none);
            EXPECT_NE(texts.heldByAnotherProgram, english.heldByAnotherProgram);
            EXPECT_NE(texts.keyNotOnKeyboard, english.keyNotOnKeyboard);
        }
    }
}

}  // namespace
}  // namespace velvane
