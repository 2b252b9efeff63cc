#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11GlobalShortcuts.h"
#include "platform/linux/x11/X11KeyboardMap.h"
#include "platform/linux/x11/X11KeysymNames.h"
#include "platform/linux/xdg/RecordedShortcutsFile.h"
#include "platform/linux/xdg/ShortcutsDocument.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XServerHarness.h"

namespace velvane {
namespace {

using namespace std::chrono_literals;

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kName = "togglePrivacy";
// Used after what must not fire: once its release has come, every earlier key event has been
// read, so nothing can still arrive from before.
constexpr const char* kSentinel = "sentinel";

const KeyCombination kDefault{.key = "h", .control = true, .alt = true, .super = true};
const KeyCombination kSentinelKeys{.key = "j", .control = true, .alt = true, .super = true};
const KeyCombination kRecorded{.key = "k", .control = true, .shift = true};

constexpr const char* kDefaultModifiers = "ctrl+alt+super";
constexpr const char* kDefaultKeys = "ctrl+alt+super+h";
constexpr const char* kRecordedKeys = "ctrl+shift+k";

bool xdotool(const std::vector<std::string>& arguments) {
    return PosixProcessRunner().run(kXdotool, arguments).exitStatus == 0;
}

// Presses and releases the keys, the modifiers first down and last up.
void use(const std::string& keys) {
    ASSERT_TRUE(xdotool({"key", keys}));
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct Uses {
    int presses = 0;
    int releases = 0;
};

class X11GlobalShortcutTest : public ::testing::Test {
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
        shortcuts.reset();
        store.reset();
        harness.reset();
    }

    // A new service with the sentinel and `kName` defined, counting the uses of both.
    void startService() {
        shortcuts.reset();
        uses.clear();
        shortcuts = std::make_unique<X11GlobalShortcuts>(*store, log);
        shortcuts->onFailure([this](const std::string& name, ShortcutFailure failure) {
            failures.emplace_back(name, failure);
        });
        for (const char* name : {kSentinel, kName}) {
            shortcuts->onKeyDown(name, [this, name] { ++uses[name].presses; });
            shortcuts->onKeyUp(name, [this, name] { ++uses[name].releases; });
        }
        shortcuts->define(kSentinel, kSentinelKeys);
        shortcuts->define(kName, kDefault);
    }

    bool waitForReleases(const char* name, int count) {
        return testing::waitUntil([&] { return uses[name].releases == count; });
    }

    // Waits until every key event sent so far has been read.
    void settle() {
        const int before = uses[kSentinel].releases;
        use("ctrl+alt+super+j");
        ASSERT_TRUE(waitForReleases(kSentinel, before + 1)) << "the sentinel never fired";
    }

    std::filesystem::path storedFile() const {
        return store->directory() / std::string(RecordedShortcutsFile::storeKey);
    }

    std::unique_ptr<testing::XServerHarness> harness;
    std::unique_ptr<XdgDefaultsDatabase> store;
    testing::RecordingSystemLog log;
    std::unique_ptr<X11GlobalShortcuts> shortcuts;
    std::map<std::string, Uses> uses;
    std::vector<std::pair<std::string, ShortcutFailure>> failures;
};

TEST_F(X11GlobalShortcutTest, EachReleaseOfTheDefaultFiresOnceInEitherReleaseOrder) {
    startService();
    const std::vector<std::vector<std::string>> releaseOrders{
        {"h", kDefaultModifiers}, {kDefaultModifiers, "h"}, {"alt", "h", "ctrl+super"}};
    int expected = 0;
    for (const auto& order : releaseOrders) {
        SCOPED_TRACE(order.front());
        ASSERT_TRUE(xdotool({"keydown", kDefaultKeys}));
        for (const std::string& keys : order) {
            ASSERT_TRUE(xdotool({"keyup", keys}));
        }
        ++expected;
        EXPECT_TRUE(waitForReleases(kName, expected));
        settle();
        EXPECT_EQ(uses[kName].releases, expected);
        EXPECT_EQ(uses[kName].presses, expected);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(X11GlobalShortcutTest, HoldingTheKeysFiresNothingUntilTheirRelease) {
    startService();
    ASSERT_TRUE(xdotool({"keydown", kDefaultKeys}));
    ASSERT_TRUE(testing::waitUntil([&] { return uses[kName].presses == 1; }));
    // Long past the server's auto-repeat delay, so that the held key repeats many times.
    EXPECT_FALSE(testing::waitUntil(
        [&] { return uses[kName].releases > 0 || uses[kName].presses > 1; }, 1500ms));
    ASSERT_TRUE(xdotool({"keyup", "h"}));
    ASSERT_TRUE(xdotool({"keyup", kDefaultModifiers}));
    EXPECT_TRUE(waitForReleases(kName, 1));
    settle();
    EXPECT_EQ(uses[kName].releases, 1);
    EXPECT_EQ(uses[kName].presses, 1);
}

// The lock states as the test's own connection reads them.
class LockState {
  public:
    LockState() : keyboard_(connection_.raw()) {}

    std::uint16_t mask(const std::string& lockKey) const {
        if (lockKey == "Caps_Lock") {
            return XCB_MOD_MASK_LOCK;
        }
        return keyboard_.numLockMask();
    }
    bool isOn(const std::string& lockKey) const {
        xcb_connection_t* x = connection_.raw();
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
            xcb_query_pointer_reply(x, xcb_query_pointer(x, connection_.root()), nullptr),
            &std::free);
        return pointer && (pointer->mask & mask(lockKey)) != 0;
    }

  private:
    X11Connection connection_;
    X11KeyboardMap keyboard_;
};

TEST_F(X11GlobalShortcutTest, FiresWithNumLockOrCapsLockOn) {
    startService();
    const LockState locks;
    ASSERT_NE(locks.mask("Num_Lock"), 0) << "no modifier carries NumLock";
    const std::vector<std::vector<std::string>> lockSets{
        {"Num_Lock"}, {"Caps_Lock"}, {"Num_Lock", "Caps_Lock"}};
    int expected = 0;
    for (const auto& lockKeys : lockSets) {
        SCOPED_TRACE(lockKeys.back());
        for (const std::string& lock : lockKeys) {
            use(lock);
            ASSERT_TRUE(testing::waitUntil([&] { return locks.isOn(lock); })) << lock;
        }
        use(kDefaultKeys);
        EXPECT_TRUE(waitForReleases(kName, ++expected));
        for (const std::string& lock : lockKeys) {
            use(lock);
            ASSERT_TRUE(testing::waitUntil([&] { return !locks.isOn(lock); })) << lock;
        }
    }
}

TEST_F(X11GlobalShortcutTest, ARecordedCombinationReplacesTheDefaultAcrossRuns) {
    startService();
    shortcuts->record(kName, kRecorded);
    EXPECT_EQ(shortcuts->combination(kName), kRecorded);
    EXPECT_EQ(shortcuts->displayText(kName), "Shift+Ctrl+K");

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        use(kDefaultKeys);
        settle();
        EXPECT_EQ(uses[kName].releases, 0) << "the default still fires";
        use(kRecordedKeys);
        EXPECT_TRUE(waitForReleases(kName, 1));
        EXPECT_EQ(shortcuts->failure(kName), std::nullopt);
        // The next run reads what this one stored.
        startService();
        EXPECT_EQ(shortcuts->combination(kName), kRecorded);
    }

    struct stat status {};
    ASSERT_EQ(::stat(storedFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    const auto stored = ShortcutsDocument::decode(readFile(storedFile()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->at(kName), kRecorded);
}

TEST_F(X11GlobalShortcutTest, AClearedShortcutNeverFiresAcrossRuns) {
    startService();
    shortcuts->clear(kName);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(shortcuts->combination(kName), std::nullopt);
        EXPECT_EQ(shortcuts->displayText(kName), "");
        use(kDefaultKeys);
        use(kRecordedKeys);
        settle();
        EXPECT_EQ(uses[kName].presses, 0);
        EXPECT_EQ(uses[kName].releases, 0);
        startService();
    }
    shortcuts->record(kName, kDefault);
    use(kDefaultKeys);
    EXPECT_TRUE(waitForReleases(kName, 1));
}

TEST_F(X11GlobalShortcutTest, ACombinationAnotherClientHoldsIsReportedAndLoggedOnce) {
    X11Connection other;
    const X11KeyboardMap keyboard(other.raw());
    const std::uint16_t modifiers = static_cast<std::uint16_t>(
        XCB_MOD_MASK_CONTROL | keyboard.altMask() | keyboard.superMask());
    const std::vector<xcb_keycode_t> keys = keyboard.keycodes(*X11KeysymNames::keysym("h"));
    ASSERT_FALSE(keys.empty());
    const xcb_keycode_t key = keys.front();
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(other.raw(),
                          xcb_grab_key_checked(other.raw(), 0, other.root(), modifiers, key,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
        &std::free);
    ASSERT_EQ(error, nullptr);

    startService();
    EXPECT_EQ(failures, (std::vector<std::pair<std::string, ShortcutFailure>>{
                            {kName, ShortcutFailure::heldByAnotherClient}}));
    EXPECT_EQ(shortcuts->failure(kName), ShortcutFailure::heldByAnotherClient);
    EXPECT_EQ(shortcuts->combination(kName), kDefault);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "Velvane: el atajo togglePrivacy (Ctrl+Alt+Super+H) no funciona, "
                               "otra aplicación ya lo usa"});
    // The sentinel, held by nobody, is in force beside it.
    settle();
    EXPECT_EQ(shortcuts->failure(kSentinel), std::nullopt);

    shortcuts->record(kName, kRecorded);
    EXPECT_EQ(shortcuts->failure(kName), std::nullopt);
    use(kRecordedKeys);
    EXPECT_TRUE(waitForReleases(kName, 1));
    EXPECT_EQ(log.lines().size(), 1U);
}

TEST_F(X11GlobalShortcutTest, AKeyTheKeyboardLacksIsLoggedAndNotGrabbed) {
    startService();
    for (const std::string name : {"NoSuchKey", "F35"}) {
        SCOPED_TRACE(name);
        log.clear();
        failures.clear();
        shortcuts->record(kName, {.key = name, .control = true});
        EXPECT_EQ(shortcuts->failure(kName), ShortcutFailure::keyNotOnKeyboard);
        EXPECT_EQ(failures, (std::vector<std::pair<std::string, ShortcutFailure>>{
                                {kName, ShortcutFailure::keyNotOnKeyboard}}));
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"Velvane: el atajo togglePrivacy no funciona, la "
                                           "tecla «" +
                                           name + "» no está en el teclado"});
    }
    settle();
    EXPECT_EQ(uses[kName].releases, 0);
}

TEST_F(X11GlobalShortcutTest, ADamagedDocumentGivesTheDefaultAndIsLeftAloneUntilARecording) {
    const std::vector<std::string> documents{
        "{\"togglePrivacy\": {\"key\": \"k\"",
        "[]",
        "{\"togglePrivacy\": {\"key\": \"\", \"modifiers\": []}}",
        "{\"togglePrivacy\": {\"key\": \"k\", \"modifiers\": [\"Hyper\"]}}",
        "{\"togglePrivacy\": {\"key\": \"k\", \"modifiers\": [\"Shift\", \"Shift\"]}}",
        "{\"togglePrivacy\": \"ctrl+k\"}",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        writeFile(storedFile(), document);
        log.clear();
        startService();
        EXPECT_EQ(shortcuts->combination(kName), kDefault);
        use(kDefaultKeys);
        EXPECT_TRUE(waitForReleases(kName, 1));
        EXPECT_EQ(readFile(storedFile()), document);
        EXPECT_EQ(log.lines(), std::vector<std::string>{
                                   "Velvane: atajos de teclado ilegibles en shortcuts.json, se "
                                   "usan los predeterminados"});
    }

    shortcuts->record(kName, kRecorded);
    EXPECT_EQ(ShortcutsDocument::decode(readFile(storedFile()))->at(kName), kRecorded);
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(store->directory())) {
        if (entry.path().filename().string().starts_with("shortcuts.json.damaged-")) {
            copies.push_back(readFile(entry.path()));
        }
    }
    EXPECT_EQ(copies, std::vector<std::string>{documents.back()});
}

TEST_F(X11GlobalShortcutTest, WithoutADisplayEveryShortcutIsKeptButNoneIsInForce) {
    const testing::ScopedEnvironment display("DISPLAY", ":4095");
    startService();
    EXPECT_EQ(shortcuts->combination(kName), kDefault);
    EXPECT_EQ(shortcuts->failure(kName), ShortcutFailure::unavailable);
    EXPECT_EQ(failures.size(), 2U);
}

struct DisplayTextCase {
    KeyCombination keys;
    std::string text;
};

TEST(ShortcutDisplayText, ModifiersInGnomeOrderThenTheKey) {
    const std::vector<DisplayTextCase> cases{
        {kDefault, "Ctrl+Alt+Super+H"},
        {{.key = "h", .control = true, .alt = true, .shift = true, .super = true},
         "Shift+Ctrl+Alt+Super+H"},
        {{.key = "F5", .alt = true}, "Alt+F5"},
        {{.key = "Page_Up", .control = true, .shift = true}, "Shift+Ctrl+Page Up"},
        {{.key = "space", .super = true}, "Super+Space"},
        {{.key = "7"}, "7"},
    };
    for (const auto& [keys, text] : cases) {
        EXPECT_EQ(keys.displayText(), text);
    }
}

TEST(ShortcutsDocument, KeepsCombinationsAndClearedShortcuts) {
    const RecordedShortcuts shortcuts{
        {"togglePrivacy", kDefault},
        {"other", std::nullopt},
        {"all",
         KeyCombination{.key = "F5", .control = true, .alt = true, .shift = true, .super = true}}};
    const auto document = ShortcutsDocument::encode(shortcuts);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(ShortcutsDocument::decode(*document), shortcuts);
    EXPECT_EQ(ShortcutsDocument::decode(
                  R"({"togglePrivacy": {"key": "h", "modifiers": ["Super", "Control", "Alt"]}})"),
              (RecordedShortcuts{{"togglePrivacy", kDefault}}));
}

TEST(ShortcutsDocument, RejectsEveryOtherShape) {
    for (const char* document :
         {"", "null", "[]", "\"h\"", R"({"a": 1})", R"({"a": {"modifiers": []}})",
          R"({"a": {"key": "h"}})", R"({"a": {"key": 7, "modifiers": []}})",
          R"({"a": {"key": "h", "modifiers": "Control"}})",
          R"({"a": {"key": "h", "modifiers": ["control"]}})",
          R"({"a": {"key": "h", "modifiers": ["Alt", "Alt"]}})"}) {
        EXPECT_EQ(ShortcutsDocument::decode(document), std::nullopt) << document;
    }
}

}  // namespace
}  // namespace velvane
