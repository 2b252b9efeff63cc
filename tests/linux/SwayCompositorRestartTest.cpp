// sway ends under Velvane while privacy mode is on and starts again on the same display, as
// after a crash of the compositor: Velvane ends with it (with its XWayland), and the next run
// must not turn privacy mode off without a word.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/privacy/PrivacyModeJournal.h"
#include "core/Localizer.h"
#include "core/PrivacyModeRecordCodec.h"
#include "platform/linux/wayland/CompositorWorkspace.h"
#include "tests/linux/SwayFixture.h"
#include "tests/linux/VelvaneOverWorkspace.h"
#include "tests/support/fakes/FixedSystemInfo.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingNotificationCenter.h"

namespace velvane::testing {
namespace {

// The databases belong to the fixture, while Velvane and its workspace can be dropped and made
// again. stopVelvane() followed by startVelvane() thus plays a second run that finds what the
// first one stored.
class SwayCompositorRestartTest : public SwayFixture {
  protected:
    void SetUp() override {
        SwayFixture::SetUp();
        // A skip in the base class leaves only its own SetUp(), so this one has to stop too:
        // without a harness there is no folder for the desktop entry.
        if (IsSkipped()) {
            return;
        }
        writeDesktopEntry(terminalID, "Name=Terminal\nExec=weston-terminal\n");
        Preferences preferences;
        preferences.targetApps = {{terminalID, "Terminal"}};
        preferences.hasOnboarded = true;
        preferences.autoDetectEnabled = false;
        store.save(preferences);
    }

    void TearDown() override {
        // The workspace refers to windows, which the base class destroys, so it has to go first.
        stopVelvane();
        SwayFixture::TearDown();
    }

    void startVelvane() {
        workspace = std::make_unique<CompositorWorkspace>(*windows, ::getpid(), &log);
        velvane = std::make_unique<VelvaneOverWorkspace>(
            VelvaneOverWorkspace::Services{*workspace, systemInfo, defaults, desktopState, log,
                                           &notifications, nullptr, "boot-1/2"});
    }

    void stopVelvane() {
        // Velvane was given a reference to the workspace and is therefore destroyed before it.
        velvane.reset();
        workspace.reset();
    }

    // sway and every client with it end, and sway starts again on the same socket and display.
    void restartSway() {
        // Call stopVelvane() first, because the workspace refers to the object dropped here. The
        // new SwayWindows is waited for until it is available, so that the next run meets a sway
        // that is ready.
        windows.reset();
        harness->stop();
        clients.clear();
        harness->start();
        windows = std::make_unique<SwayWindows>(harness->socketPath().string(),
                                                harness->waylandDisplay(), log);
        ASSERT_TRUE(waitForSway([&] { return windows->available(); }));
    }

    PrivacyModeRecord storedRecord() const {
        // A record that is missing or cannot be decoded reads as a default one.
        return PrivacyModeRecordCodec::decode(
                   desktopState.data(PrivacyModeJournal::recordKey).value_or(""))
            .value_or(PrivacyModeRecord{});
    }

    InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    InMemoryDefaultsDatabase desktopState;
    FixedSystemInfo systemInfo{14};
    RecordingNotificationCenter notifications;
    std::unique_ptr<CompositorWorkspace> workspace;
    std::unique_ptr<VelvaneOverWorkspace> velvane;
};

TEST_F(SwayCompositorRestartTest, TheNextRunSaysThatPrivacyModeIsOff) {
    const auto terminal = startTerminal();
    startVelvane();
    velvane->delegate.toggleModeFromHotkey();
    ASSERT_TRUE(waitForSway([&] { return harness->inScratchpad(terminal); }));
    // Kept now because the second run stores a new name. rfind() from position 0 can match only at
    // the very start, so the check below tests for the prefix "sway ".
    const std::string firstSway = storedRecord().windowSystem;
    EXPECT_EQ(firstSway.rfind("sway ", 0), 0U) << "the record names sway's run: " << firstSway;

    stopVelvane();
    restartSway();
    // Drops what the first run may have posted, so that the count of one below belongs to the
    // second run alone.
    notifications.clearRequests();
    startVelvane();

    EXPECT_FALSE(velvane->delegate.isPrivacyModeActive());
    ASSERT_EQ(notifications.requests().size(), 1U) << "the user is told once";
    EXPECT_EQ(notifications.requests().front().title,
              Localizer().string(LocKey::privacyLostTitle, "en"));
    EXPECT_FALSE(storedRecord().engine.isActive);
    EXPECT_NE(storedRecord().windowSystem, firstSway) << "sway's new run is named";
}

}  // namespace
}  // namespace velvane::testing
