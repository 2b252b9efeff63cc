// Share detection on GNOME Shell: a screen cast started through the Shell's own screen-cast API
// (as the desktop portal starts one) makes a real PipeWire stream, which the screen-cast
// watcher sees; with Velvane's delegate running over the Shell's windows, it turns privacy mode
// on, says so in a notice, and its end turns privacy mode off again.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/app/AppDelegate.h"
#include "platform/linux/dbus/FreedesktopNotificationCenter.h"
#include "platform/linux/pipewire/PipeWireScreenCastWatcher.h"
#include "platform/linux/wayland/CompositorSystemInfo.h"
#include "platform/linux/wayland/CompositorWorkspace.h"
#include "tests/linux/GnomeShellFixture.h"
#include "tests/linux/VelvaneOverWorkspace.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/harness/GnomeShellScreenCast.h"
#include "tests/support/harness/PipeWireHarness.h"
#include "tests/support/harness/TestNotificationServer.h"

namespace velvane::testing {
namespace {

using namespace std::chrono_literals;

// Velvane over the Shell's windows, its PipeWire's casts and its notification server, with these
// private applications and automatic detection on.
class VelvaneOnShell {
  public:
    // Members are initialised in the order they are declared, not in the order of this list. By
    // the time the comma expression runs, defaults, store and state exist; it saves the
    // preferences and then yields true for saved. The delegate is therefore built over a store
    // that already holds the private applications and the detection mode.
    VelvaneOnShell(CompositorWindows& windows, const std::string& busAddress, SystemLog& log,
                   const std::vector<TargetApp>& privateApps)
        : saved((savePreferences(store, privateApps), true)),
          workspace(windows, ::getpid()),
          systemInfo(windows),
          watcher(log),
          notificationCenter(busAddress, 5s),
          velvane({workspace, systemInfo, defaults, state, log, &notificationCenter, &watcher}),
          delegate(velvane.delegate) {}

    // Static because it runs from the initialiser list, while the object is still incomplete; it
    // touches only the store and the list it is given.
    static void savePreferences(PreferencesStore& store, const std::vector<TargetApp>& apps) {
        Preferences preferences;
        preferences.targetApps = apps;
        preferences.hasOnboarded = true;
        preferences.autoDetectEnabled = true;
        // The tests check both halves of this mode: the minimized windows and the notice.
        preferences.autoDetectMode = AutoDetectMode::activateAndNotify;
        store.save(preferences);
    }

    // The order of these fields matters. Each one uses only those above it, and destruction runs
    // in reverse, so velvane goes before the workspace, the watcher and the notification center it
    // was given.
    InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    InMemoryDefaultsDatabase state;
    // The value itself carries nothing. The field gives the save its place in the initialisation
    // order; moved below velvane, it would store the preferences only after the delegate was
    // built.
    bool saved;
    CompositorWorkspace workspace;
    CompositorSystemInfo systemInfo;
    PipeWireScreenCastWatcher watcher;
    FreedesktopNotificationCenter notificationCenter;
    VelvaneOverWorkspace velvane;
    // Refers into velvane, so it must be declared after it and is valid only as long as this
    // object lives.
    AppDelegate& delegate;
};

// GNOME Shell whose screen casts go to a private PipeWire, with the harness's notification
// server on the Shell's bus ahead of the Shell's own.
class GnomeShellShareDetectionTest : public GnomeShellFixture {
  protected:
    // The order is fixed by what each part needs: the Shell's options take PipeWire's runtime
    // folder, the notice server needs the harness's bus, and it must be on that bus before the
    // Shell starts to come ahead of the Shell's own. The windows are connected last, to a running
    // Shell.
    void SetUp() override {
        // A skip returns at once and leaves the pointers set below empty; TearDown still runs
        // afterwards and has to cope with that.
        if (const auto missing = PipeWireHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_GNOME_TEST_PACKAGES)";
        }
        if (const auto missing = GnomeShellHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_GNOME_TEST_PACKAGES)";
        }
        pipeWire = std::make_unique<PipeWireHarness>();
        auto shellOptions = options();
        shellOptions.pipeWireRuntime = pipeWire->runtimeDirectory();
        // The harness is built without starting the Shell, so that its bus address can be used for
        // the notice server before start() is called.
        shellOptions.startShell = false;
        shell = std::make_unique<GnomeShellHarness>(shellOptions);
        notices = std::make_unique<TestNotificationServer>(shell->busAddress());
        shell->start();
        windows = std::make_unique<GnomeShellWindows>(shell->bus(), log);
    }

    // Takes down in the reverse order of SetUp. The explicit resets are needed because shell and
    // windows belong to the base class: left to the destructors, pipeWire and notices would go
    // first, under a Shell still using them. After a skipped SetUp, resetting an empty pointer
    // does nothing.
    void TearDown() override {
        windows.reset();
        notices.reset();
        shell.reset();
        pipeWire.reset();
    }

    // The Shell's screen-cast nodes on PipeWire, as pw-dump lists them.
    int shellCastNodes() {
        // Output that is not valid JSON parses to an empty array and counts as 0, so a 0 means
        // most after an earlier call has returned 1.
        const ProcessResult dump = pipeWire->run({"pw-dump"});
        int count = 0;
        for (const QJsonValue object :
             QJsonDocument::fromJson(QByteArray::fromStdString(dump.standardOutput)).array()) {
            // A missing key gives an undefined value and then an empty object, so entries without
            // info or props simply fail the name comparison below.
            const QJsonObject props =
                object[QStringLiteral("info")][QStringLiteral("props")].toObject();
            // Both the type and the media name must match, so other nodes, and other kinds of
            // object with the same name, add 0.
            count += object[QStringLiteral("type")] == QStringLiteral("PipeWire:Interface:Node") &&
                             props[QStringLiteral("media.name")] ==
                                 QStringLiteral("meta-screen-cast-src")
                         ? 1
                         : 0;
        }
        return count;
    }

    // Returns a copy of the first notice received whose summary is exactly this text, or nothing
    // if there is none so far.
    std::optional<ReceivedNotice> notice(const QString& summary) const {
        for (const ReceivedNotice& received : notices->notices()) {
            if (received.summary == summary) {
                return received;
            }
        }
        return std::nullopt;
    }

    // "Other" is left out on purpose of the tests: its window must stay on screen while these two
    // are hidden.
    static std::vector<TargetApp> privateApps() { return {{notesID, "Notes"}, {diaryID, "Diary"}}; }

    std::unique_ptr<PipeWireHarness> pipeWire;
    std::unique_ptr<TestNotificationServer> notices;
};

TEST_F(GnomeShellShareDetectionTest, TheShellsScreenCastIsAStreamTheWatcherSees) {
    // A log of its own, so that the last check speaks for this watcher alone and not for the
    // fixture's windows.
    RecordingSystemLog watcherLog;
    PipeWireScreenCastWatcher watcher(watcherLog);
    EXPECT_FALSE(watcher.isPresent());

    GnomeShellScreenCast cast(shell->bus());
    EXPECT_TRUE(waitForShell([&] { return watcher.isPresent(); }))
        << "the cast is a screen-cast producer\n"
        << shell->log();
    EXPECT_EQ(shellCastNodes(), 1) << "made by the Shell on the harness's PipeWire";

    cast.stop();
    EXPECT_TRUE(waitForShell([&] { return !watcher.isPresent(); }));
    EXPECT_EQ(shellCastNodes(), 0);
    EXPECT_EQ(watcherLog.lines(), std::vector<std::string>{}) << "PipeWire was there all along";
}

TEST_F(GnomeShellShareDetectionTest, AScreenCastTurnsPrivacyModeOnUntilItEnds) {
    ChildProcess& notesClient = startNotes();
    ChildProcess& diaryClient = startXterm("Diary");
    const auto notes = waitForWindowOf(notesClient);
    const auto diary = waitForWindowOf(diaryClient);
    const auto other = waitForWindowOf(startXterm("Other"));
    ASSERT_TRUE(notes && diary && other);

    VelvaneOnShell velvane(*windows, shell->busAddress(), log, privateApps());
    AppDelegate& delegate = velvane.delegate;
    // Checked before the cast starts, so that what follows can be put down to the cast.
    EXPECT_FALSE(delegate.isPrivacyModeActive());

    GnomeShellScreenCast cast(shell->bus());
    EXPECT_TRUE(waitForShell([&] {
        return allMinimized({notes->id, diary->id});
    })) << "the screen cast turned privacy mode on\n"
        << shell->log();
    EXPECT_TRUE(delegate.isPrivacyModeActive());
    EXPECT_EQ(shellMinimized(other->id), false);
    std::optional<ReceivedNotice> shown;
    // Waited for separately, since minimized windows do not prove that the notice has arrived. The
    // assignment inside the condition keeps the notice found for the check of its body.
    EXPECT_TRUE(waitForShell(
        [&] { return (shown = notice(QStringLiteral("Privacy mode on"))).has_value(); }));
    // If the wait ran out, an empty notice is compared instead, which fails the check without
    // reading an empty optional.
    EXPECT_EQ(shown.value_or(ReceivedNotice{}).body,
              QStringLiteral("Detected possible screen sharing."));

    cast.stop();
    EXPECT_TRUE(waitForShell([&] {
        return noneMinimized({notes->id, diary->id});
    })) << "the end of the cast turned off what it had turned on";
    EXPECT_FALSE(delegate.isPrivacyModeActive());
}

// A share while the extension is away still turns privacy mode on, but the notice says that it
// could not hide the applications; once the extension is back, their windows are hidden.
TEST_F(GnomeShellShareDetectionTest, AShareWhileTheExtensionIsAwaySaysPrivacyModeCouldNotHide) {
    const auto notes = waitForWindowOf(startNotes());
    ASSERT_TRUE(notes.has_value());
    ASSERT_TRUE(shell->setExtensionEnabled(false));
    ASSERT_TRUE(waitForShell([&] { return !windows->available(); }));
    // Built only once the extension is known to be away, so the delegate meets the share with no
    // window in reach.
    VelvaneOnShell velvane(*windows, shell->busAddress(), log, privateApps());

    GnomeShellScreenCast cast(shell->bus());
    std::optional<ReceivedNotice> shown;
    EXPECT_TRUE(waitForShell([&] {
        return (shown = notice(QStringLiteral("Privacy mode can't hide your apps"))).has_value();
    })) << shell->log();
    EXPECT_EQ(shown.value_or(ReceivedNotice{}).body,
              QStringLiteral("Velvane can't reach your windows right now. Close private apps "
                             "before you share."));
    EXPECT_FALSE(notice(QStringLiteral("Privacy mode on")).has_value());
    // The mode counts as active although nothing was hidden; the next step relies on that.
    EXPECT_TRUE(velvane.delegate.isPrivacyModeActive());

    // The cast is still the same one. Only the extension changes here, so the window is hidden by
    // the mode already on, not by a new detection.
    ASSERT_TRUE(shell->setExtensionEnabled(true));
    EXPECT_TRUE(waitForShell([&] { return shellMinimized(notes->id) == true; }))
        << "hidden once the extension is back";
    cast.stop();
    EXPECT_TRUE(waitForShell([&] { return shellMinimized(notes->id) == false; }))
        << "and shown again when the share ends";
}

}  // namespace
}  // namespace velvane::testing
