// GnomeShellWindows against a real GNOME Shell, run headless with Velvane's extension, and real
// native Wayland and XWayland clients.
#include <QDBusMessage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ProcessResult.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/wayland/CompositorSystemInfo.h"
#include "platform/linux/wayland/gnome/GnomeShellExtension.h"
#include "tests/linux/GnomeShellFixture.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {
namespace {

// The tests compare this line and the four below it whole, accents and punctuation included, so a
// change of wording in the log must be made here as well.
const std::string kNotEnabledLine =
    "Velvane: la extensión velvane@velvane.app de GNOME Shell no está activada; el modo privado "
    "no puede ocultar ventanas (actívela con: gnome-extensions enable velvane@velvane.app)";
// For an extension that was answering and then went away; the line above is for one that was not
// enabled when Velvane first looked.
const std::string kDisabledLine =
    "Velvane: la extensión velvane@velvane.app de GNOME Shell se desactivó; el modo privado no "
    "puede ocultar ventanas";
const std::string kNotInstalledLine =
    "Velvane: la extensión velvane@velvane.app de GNOME Shell no está instalada; el modo "
    "privado no puede ocultar ventanas";
const std::string kShellMissingLine =
    "Velvane: GNOME Shell no está en el bus de sesión; el modo privado no puede ocultar ventanas";
// Expected only after one of the lines above, as the sign of recovery. Where the extension answers
// from the beginning, the tests expect an empty log.
const std::string kAnswersLine =
    "Velvane: la extensión velvane@velvane.app de GNOME Shell responde; el modo privado puede "
    "ocultar ventanas";

using Lines = std::vector<std::string>;

class GnomeShellWindowsTest : public GnomeShellFixture {};

// What a privacy-mode record keeps to tell this run of the Shell from the next.
TEST_F(GnomeShellWindowsTest, NamesTheShellsRunAndAnotherOneAfterARestart) {
    const std::string first = windows->instanceName();
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the name starts with this prefix; the same text further in would give npos.
    EXPECT_EQ(first.rfind("gnome-shell ", 0), 0U) << first;

    // The same windows object is kept across the stop and the start, so the name has to follow the
    // Shell and cannot be one remembered from the first run.
    shell->stop();
    EXPECT_EQ(windows->instanceName(), "") << "no Shell, no run";
    shell->start();
    const std::string second = windows->instanceName();
    EXPECT_EQ(second.rfind("gnome-shell ", 0), 0U) << second;
    EXPECT_NE(second, first);
}

TEST_F(GnomeShellWindowsTest, ListsNativeAndXWaylandWindowsWithTheirApplications) {
    ChildProcess& notes = startNotes();
    ChildProcess& diary = startXterm("Diary");
    const auto native = waitForWindowOf(notes);
    const auto x11 = waitForWindowOf(diary);
    ASSERT_TRUE(native && x11);

    EXPECT_EQ(native->applicationID, notesID);
    EXPECT_EQ(native->hints.windowClass, (WindowClass{notesID, notesID}))
        << "a Wayland window's app_id is both parts of its class";
    EXPECT_EQ(x11->applicationID, diaryID) << "matched by StartupWMClass";
    // An X11 window has two separate parts, the instance and then the class, unlike the Wayland
    // window above, where both are equal.
    EXPECT_EQ(x11->hints.windowClass, (WindowClass{"xterm-Diary", "Diary"}));
    EXPECT_EQ(x11->title, "Diary");
    for (const auto& window : {*native, *x11}) {
        EXPECT_FALSE(window.minimized);
        EXPECT_TRUE(window.normal);
        EXPECT_EQ(window.transientFor, 0u);
    }
    EXPECT_NE(native->id, x11->id);
    EXPECT_TRUE(windows->available());
    // The major version reported depends on whether the extension answers: 14 here, and 13 in the
    // tests where it is disabled or not enabled.
    EXPECT_EQ(CompositorSystemInfo(*windows).systemMajorVersion(), 14);
    EXPECT_EQ(windows->displayName(), GnomeShellHarness::waylandDisplayName);
    EXPECT_EQ(log.lines(), Lines{});
}

// Another program on the bus, a plain `gdbus call` among them, gets an access error and no
// window's title or process; it cannot minimize or show a window either. Velvane, with the
// token of its private runtime folder, goes on as before.
TEST_F(GnomeShellWindowsTest, OnlyVelvanesCallsAreAnswered) {
    const auto diary = waitForWindowOf(startXterm("Diary"));
    ASSERT_TRUE(diary.has_value());
    const std::string objectPath = GnomeShellExtension::path;
    const std::string method = std::string(GnomeShellExtension::interface) + ".ListWindows";
    // The last argument is an empty token, which is what a caller who knows nothing of the token
    // could send.
    const ProcessResult outsider =
        PosixProcessRunner(std::chrono::seconds(10))
            .run(*findProgram("gdbus"),
                 {"call", "--address", shell->busAddress(), "--dest", "org.gnome.Shell",
                  "--object-path", objectPath, "--method", method, ""});
    // A missing exit status would also differ from 0, so the error text is checked next to show
    // that the call was refused and did not merely fail to run.
    EXPECT_NE(outsider.exitStatus, std::optional<int>(0));
    EXPECT_NE(outsider.standardError.find("AccessDenied"), std::string::npos)
        << outsider.standardError;
    EXPECT_EQ(outsider.standardOutput.find("Diary"), std::string::npos);

    // Calls a method of the extension directly, past GnomeShellWindows, with a token of the
    // caller's choice. The cast matters because Qt derives the D-Bus type from the C++ type: an
    // unsigned 64-bit number is sent as "t". A refusal comes back as an error message whose
    // errorName() can be compared.
    const auto askWith = [&](const QString& token, const char* name) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell"), QLatin1String(GnomeShellExtension::path),
            QLatin1String(GnomeShellExtension::interface), QLatin1String(name));
        call << token << static_cast<qulonglong>(diary->id);
        return shell->bus().call(call, QDBus::Block, 2000);
    };
    // As long as the real token but made up of zeros, so that the refusal cannot come from the
    // length alone.
    const QString forged = QString(GnomeShellHarness::velvaneToken().size(), QLatin1Char('0'));
    EXPECT_EQ(askWith(forged, "Minimize").errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_EQ(shellMinimized(diary->id), false) << "a forged token minimized the window";

    // The same window and the same action through Velvane's own path succeed, which shows that the
    // refusal above was about the token.
    windows->minimize(diary->id);
    EXPECT_TRUE(waitForShell([&] { return shellMinimized(diary->id) == true; }));
    EXPECT_TRUE(windows->available());
}

TEST_F(GnomeShellWindowsTest, TheListRunsFromTheBottomOfTheStackToTheTop) {
    const auto first = waitForWindowOf(startXterm("Diary"));
    const auto second = waitForWindowOf(startNotes());
    ASSERT_TRUE(first && second);
    // Keeps the ids in the order listed, so the last one is the window on top. The comparisons
    // below are exact and would also fail on a window that is neither of the two.
    const auto stackOrder = [&] {
        std::vector<std::uint64_t> ids;
        for (const CompositorWindow& window : windows->windows()) {
            ids.push_back(window.id);
        }
        return ids;
    };
    const std::vector<std::uint64_t> secondOnTop{first->id, second->id};
    // The order in which the clients started does not settle the stack, so a known order is set
    // first. From {first, second}, activating the first must give {second, first}, and activating
    // the second must give {first, second} again.
    windows->activate(second->id);
    ASSERT_TRUE(waitForShell([&] { return stackOrder() == secondOnTop; }));
    windows->activate(first->id);
    EXPECT_TRUE(waitForShell([&] {
        return stackOrder() == std::vector<std::uint64_t>{second->id, first->id};
    }));
    windows->activate(second->id);
    EXPECT_TRUE(waitForShell([&] { return stackOrder() == secondOnTop; }));
}

TEST_F(GnomeShellWindowsTest, MinimizesShowsAndActivatesBothKindsOfWindow) {
    const auto native = waitForWindowOf(startNotes());
    const auto x11 = waitForWindowOf(startXterm("Diary"));
    ASSERT_TRUE(native && x11);
    // Each window is minimized and shown again before the next one's turn, so both kinds go
    // through the full round and end on screen.
    for (const auto& window : {*native, *x11}) {
        windows->minimize(window.id);
        EXPECT_TRUE(waitForShell([&] { return listedMinimized(window) == true; }));
        EXPECT_EQ(shellMinimized(window.id), true);
        windows->unminimize(window.id);
        EXPECT_TRUE(waitForShell([&] { return listedMinimized(window) == false; }));
    }

    // The focus is put on the native window first, so that the later activation of the X11 window
    // has to move it as well as show the window.
    windows->activate(native->id);
    EXPECT_TRUE(waitForShell([&] { return windows->activeWindow() == native->id; }));
    windows->minimize(x11->id);
    ASSERT_TRUE(waitForShell([&] { return shellMinimized(x11->id) == true; }));
    windows->activate(x11->id);
    EXPECT_TRUE(waitForShell([&] { return windows->activeWindow() == x11->id; }))
        << "activating shows a minimized window and gives it the focus";
    EXPECT_EQ(shellMinimized(x11->id), false);
}

TEST_F(GnomeShellWindowsTest, TheChangeHandlerRunsForNewWindowsFocusAndMinimizing) {
    int changes = 0;
    windows->setChangeHandler([&] { ++changes; });
    ChildProcess& diary = startXterm("Diary");
    // Both conditions are needed: a change alone could be about something else, and a listed
    // window alone would not show that the handler ran.
    ASSERT_TRUE(waitForShell([&] { return changes > 0 && windowOf(diary.pid()); }))
        << "a new window is announced";
    const auto x11 = windowOf(diary.pid());
    const auto native = waitForWindowOf(startNotes());
    ASSERT_TRUE(native);

    // The focus must be at rest on the other window before the counter is cleared; otherwise a
    // late change from the start of the clients could be counted as the one under test.
    settleFocusOn(native->id);
    changes = 0;
    EXPECT_TRUE(activateUntilFocused(x11->id));
    EXPECT_GT(changes, 0) << "a focus change is announced";
    // Cleared before each step, so that a change counted earlier cannot satisfy the next wait.
    changes = 0;
    // Asked of the Shell directly and not through windows, so the handler has to learn of a change
    // that GnomeShellWindows did not request.
    shell->ask("Minimize", native->id);
    EXPECT_TRUE(waitForShell([&] { return changes > 0 && listedMinimized(*native) == true; }))
        << "minimizing by someone else is announced";
    changes = 0;
    shell->close(diary);
    EXPECT_TRUE(waitForShell([&] { return changes > 0 && !windowOf(x11->hints.processID); }))
        << "a window that goes is announced";
}

TEST_F(GnomeShellWindowsTest, AWindowThatClosesBeforeItIsMinimizedIsPassedOver) {
    ChildProcess& diary = startXterm("Diary");
    const auto gone = waitForWindowOf(diary);
    const auto stays = waitForWindowOf(startNotes());
    ASSERT_TRUE(gone && stays);
    shell->close(diary);
    // An empty answer means that the Shell no longer knows the window. Without this wait the
    // requests below might still reach it alive.
    ASSERT_TRUE(waitForShell([&] { return !shellMinimized(gone->id).has_value(); }));

    // All three kinds of request go to the missing window first, and then one to a window that
    // exists; if the last one takes effect, the earlier ones have not blocked or broken the
    // connection.
    windows->minimize(gone->id);
    windows->unminimize(gone->id);
    windows->activate(gone->id);
    windows->minimize(stays->id);
    EXPECT_TRUE(waitForShell([&] { return shellMinimized(stays->id) == true; }))
        << "the requests after the gone window's still work";
    // A missing window must not be taken for a missing extension, which would make the windows
    // unavailable and write a line to the log.
    EXPECT_TRUE(windows->available());
    EXPECT_FALSE(windowOf(gone->hints.processID));
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(GnomeShellWindowsTest, AnExtensionDisabledWhileVelvaneRunsIsReportedOnceAndComesBack) {
    const auto window = waitForWindowOf(startNotes());
    ASSERT_TRUE(window);
    int changes = 0;
    windows->setChangeHandler([&] { ++changes; });

    ASSERT_TRUE(shell->setExtensionEnabled(false));
    EXPECT_TRUE(waitForShell([&] { return !windows->available(); }));
    EXPECT_GT(changes, 0) << "the workspace is told to look again";
    EXPECT_TRUE(windows->windows().empty());
    EXPECT_EQ(windows->activeWindow(), std::nullopt);
    // A request made while the extension is away is dropped, not kept for later: the check after
    // it comes back finds the window still on screen.
    windows->minimize(window->id);
    EXPECT_FALSE(windows->available());
    EXPECT_EQ(CompositorSystemInfo(*windows).systemMajorVersion(), 13);
    // Still a single line, although the windows were asked for several times since the extension
    // went.
    EXPECT_EQ(log.lines(), Lines{kDisabledLine});

    ASSERT_TRUE(shell->setExtensionEnabled(true));
    EXPECT_TRUE(waitForShell([&] { return windows->available(); }));
    EXPECT_TRUE(windowOf(window->hints.processID).has_value());
    EXPECT_EQ(shellMinimized(window->id), false) << "the minimize while it was away did nothing";
    EXPECT_EQ(log.lines(), (Lines{kDisabledLine, kAnswersLine}));
}

TEST_F(GnomeShellWindowsTest, AShellThatGoesAwayIsReportedAndARestartedOneIsFound) {
    ASSERT_TRUE(windows->available());
    shell->stop();
    EXPECT_TRUE(waitUntil([&] { return !windows->available(); }, std::chrono::seconds(15)));
    EXPECT_TRUE(windows->windows().empty());
    // The bus outlives the Shell, so the line names the Shell as missing from it, not the
    // extension as disabled.
    EXPECT_EQ(log.lines(), Lines{kShellMissingLine});

    // The windows object is not rebuilt; it has to notice the new Shell on the same bus by itself.
    shell->start();
    EXPECT_TRUE(waitForShell([&] { return windows->available(); }));
    ChildProcess& diary = startXterm("Diary");
    EXPECT_TRUE(waitForWindowOf(diary).has_value()) << "the new Shell's windows are listed";
    EXPECT_EQ(log.lines(), (Lines{kShellMissingLine, kAnswersLine}));
}

// The Shell with the extension installed but not enabled, as after installing Velvane.
class GnomeShellWithoutExtensionTest : public GnomeShellFixture {
  protected:
    // Changes only the enabling: the extension stays installed, which is what separates this case
    // from the one further down where it is absent, and each has its own line in the log.
    GnomeShellHarness::Options options() const override {
        auto options = GnomeShellFixture::options();
        options.enableExtension = false;
        return options;
    }
};

TEST_F(GnomeShellWithoutExtensionTest, SaysOnceThatTheExtensionIsNotEnabledUntilTheUserEnablesIt) {
    // Started before the extension is enabled, and looked for again afterwards, so windows that
    // were already open must be listed too.
    ChildProcess& diary = startXterm("Diary");
    EXPECT_FALSE(windows->available());
    EXPECT_TRUE(windows->windows().empty());
    EXPECT_EQ(windows->activeWindow(), std::nullopt);
    EXPECT_EQ(CompositorSystemInfo(*windows).systemMajorVersion(), 13);
    // Several questions have been asked by now, and they must have produced one line between them.
    EXPECT_EQ(log.lines(), Lines{kNotEnabledLine});
    EXPECT_NE(shell->extensionState(), 1);

    ASSERT_TRUE(shell->setExtensionEnabled(true)) << shell->log();
    EXPECT_TRUE(waitForShell([&] { return windows->available(); })) << shell->log();
    EXPECT_TRUE(waitForWindowOf(diary).has_value());
    EXPECT_EQ(CompositorSystemInfo(*windows).systemMajorVersion(), 14);
    EXPECT_EQ(log.lines(), (Lines{kNotEnabledLine, kAnswersLine}));
}

// The Shell without the extension at all.
class GnomeShellExtensionNotInstalledTest : public GnomeShellFixture {
  protected:
    GnomeShellHarness::Options options() const override {
        auto options = GnomeShellFixture::options();
        // An empty extension option leaves the harness with none to install, whereas
        // enableExtension = false keeps one in place but turned off.
        options.extension.reset();
        return options;
    }
};

TEST_F(GnomeShellExtensionNotInstalledTest, SeesNoWindowAndSaysSoOnce) {
    startXterm("Diary");
    EXPECT_FALSE(windows->available());
    EXPECT_TRUE(windows->windows().empty());
    // Asked a second time so that the check below proves that repeating the question does not
    // repeat the line.
    EXPECT_FALSE(windows->available());
    EXPECT_EQ(log.lines(), Lines{kNotInstalledLine});
}

// The extension made for other Shell versions: the Shell marks it out of date and never runs
// it, and enabling it changes nothing. The log says so, and that enabling is no help.
class GnomeShellOutOfDateExtensionTest : public GnomeShellFixture {
  protected:
    // Prepares the altered extension before options() hands its folder to the harness. The script
    // is copied as it is and only the metadata changes, so the version list is the sole reason for
    // the Shell to turn it down.
    GnomeShellOutOfDateExtensionTest() {
        const std::filesystem::path source = VELVANE_GNOME_EXTENSION_DIR;
        std::filesystem::copy_file(source / "extension.js", copy.path() / "extension.js");
        std::ifstream in(source / "metadata.json");
        std::string metadata((std::istreambuf_iterator<char>(in)), {});
        // Must match the text in metadata.json to the letter. If it is not found, find() gives
        // npos and replace() throws std::out_of_range, so the tests of this class fail until this
        // string follows a change of the supported versions there.
        const std::string versions = "\"shell-version\": [\"43\", \"44\"]";
        metadata.replace(metadata.find(versions), versions.size(), "\"shell-version\": [\"3.38\"]");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a Shell reads it.
        std::ofstream(copy.path() / "metadata.json") << metadata;
    }

    GnomeShellHarness::Options options() const override {
        auto options = GnomeShellFixture::options();
        // Only the folder differs from the fixture's options, so the extension is otherwise set up
        // in the usual way.
        options.extension = copy.path();
        return options;
    }

    // As a member it exists before the constructor's body fills it, and it lasts until the test
    // object is destroyed, after TearDown.
    TemporaryDirectory copy;
};

TEST_F(GnomeShellOutOfDateExtensionTest, SaysThatItIsOutOfDateAndThatEnablingIsNoHelp) {
    startXterm("Diary");
    EXPECT_FALSE(windows->available());
    EXPECT_EQ(shell->extensionState(), 4) << "the Shell's OUT_OF_DATE";
    // An ASSERT, because the checks below call front(), which must not be called on an empty list.
    ASSERT_EQ(log.lines().size(), 1u);
    // Only the telling phrases are looked for here, not the whole line: that the extension is not
    // for this version of the Shell and, below, that enabling it is no use.
    EXPECT_NE(log.lines().front().find("no es para esta versión de GNOME Shell"), std::string::npos)
        << log.lines().front();
    EXPECT_NE(log.lines().front().find("activarla no sirve"), std::string::npos);
}

}  // namespace
}  // namespace velvane::testing
