/*
 * Tests the SwayWindows object named windows, which lists, hides, shows and activates windows over
 * sway's IPC. Commands go in through that object and their effect is read from the harness, a
 * second view of the same sway; user actions take the opposite way, from the harness to the
 * object. Sway answers and sends events in its own time, so tests poll with waitForSway before
 * they compare. The later tests stop or freeze sway, and expect calls to return, the log to tell
 * why, and the connection to come back.
 */
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/linux/SwayFixture.h"

namespace velvane::testing {
namespace {

using SwayWindowsTest = SwayFixture;

// Returns a copy, so the result outlives the temporary list that callers pass in. It is empty when
// no window has the ID.
std::optional<CompositorWindow> find(const std::vector<CompositorWindow>& list, std::uint64_t id) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const CompositorWindow& w) { return w.id == id; });
    return found != list.end() ? std::optional(*found) : std::nullopt;
}

TEST_F(SwayWindowsTest, ListsNativeAndXWaylandWindowsWithWhatTheySayOfThemselves) {
    const auto terminal = startTerminal();
    const auto diary = startXterm("Diary");
    // Both windows must be up and the focus settled before the list and the active window are
    // compared.
    waitUntilFocused(diary);

    EXPECT_TRUE(windows->available());
    EXPECT_EQ(windows->displayName(), harness->waylandDisplay());
    const auto list = windows->windows();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, terminal) << "the windows are listed in the order of their creation";
    EXPECT_EQ(list[0].hints.windowClass, (WindowClass{terminalID, terminalID}));
    // The clients are kept in the order they were started, so front is the terminal and back is
    // the xterm.
    EXPECT_EQ(list[0].hints.processID, clients.front().pid());
    EXPECT_EQ(list[1].id, diary);
    EXPECT_EQ(list[1].hints.windowClass, (WindowClass{"xterm", "Diary"}));
    EXPECT_EQ(list[1].hints.processID, clients.back().pid());
    for (const CompositorWindow& window : list) {
        EXPECT_FALSE(window.minimized);
        EXPECT_TRUE(window.normal);
        EXPECT_FALSE(window.title.empty());
    }
    EXPECT_EQ(windows->activeWindow(), diary);
}

TEST_F(SwayWindowsTest, AHiddenWindowIsInTheScratchpadAndComesBackTiledWithoutTheFocus) {
    const auto terminal = startTerminal();
    const auto diary = startXterm("Diary");
    waitUntilFocused(diary);

    windows->minimize(terminal);
    ASSERT_TRUE(waitForSway([&] { return harness->inScratchpad(terminal); }));
    EXPECT_TRUE(find(windows->windows(), terminal)->minimized);
    EXPECT_FALSE(find(windows->windows(), diary)->minimized);

    windows->unminimize(terminal);
    // Leaving the scratchpad is the last thing to wait for here; the tiling is then expected to be
    // right already.
    ASSERT_TRUE(waitForSway([&] { return !harness->inScratchpad(terminal); }));
    EXPECT_FALSE(harness->isFloating(terminal)) << "a tiled window is tiled again";
    EXPECT_FALSE(find(windows->windows(), terminal)->minimized);
    // Polled, because the focus may pass through the shown window before it returns to diary.
    EXPECT_TRUE(waitForSway([&] { return harness->focusedWindow() == diary; }))
        << "showing a window leaves the focus where it was";
    // The message is evaluated only when the check fails, so front is never called on an empty
    // log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(SwayWindowsTest, ActivatingShowsAHiddenWindowFocusedAndAFloatingOneFloatingAgain) {
    const auto terminal = startTerminal();
    const auto diary = startXterm("Diary");
    waitUntilFocused(diary);
    // Makes the two windows differ before they are hidden: terminal floats and diary is tiled.
    // Sway floats both in the scratchpad, so the earlier state has to be remembered from the time
    // of hiding.
    ASSERT_TRUE(harness->command("[con_id=" + std::to_string(terminal) + "] floating enable"));

    windows->minimize(terminal);
    windows->minimize(diary);
    ASSERT_TRUE(waitForSway(
        [&] { return harness->inScratchpad(terminal) && harness->inScratchpad(diary); }));

    windows->activate(terminal);
    ASSERT_TRUE(waitForSway([&] { return harness->focusedWindow() == terminal; }));
    EXPECT_FALSE(harness->inScratchpad(terminal));
    EXPECT_TRUE(harness->isFloating(terminal)) << "a floating window floats again";
    // Activating one hidden window must not bring out the other.
    EXPECT_TRUE(harness->inScratchpad(diary));
    EXPECT_EQ(windows->activeWindow(), terminal);

    windows->activate(diary);
    ASSERT_TRUE(waitForSway([&] { return harness->focusedWindow() == diary; }));
    EXPECT_FALSE(harness->inScratchpad(diary));
    EXPECT_FALSE(harness->isFloating(diary));
}

TEST_F(SwayWindowsTest, AWindowHiddenOnAnotherWorkspaceGoesBackThere) {
    const auto terminal = startTerminal();
    // The name contains a comma, which separates commands in sway's command language. Without the
    // quotes it would be cut short, and the same holds for the command that later sends the window
    // back there.
    ASSERT_TRUE(harness->command("workspace \"2: web, mail\""));
    const auto diary = startXterm("Diary");
    // Leaves diary on a workspace that is not in view, with the focus on terminal, so that a
    // switch of workspace would show.
    ASSERT_TRUE(harness->command("workspace 1"));
    waitUntilFocused(terminal);

    windows->minimize(diary);
    ASSERT_TRUE(waitForSway([&] { return harness->inScratchpad(diary); }));
    EXPECT_EQ(harness->focusedWindow(), terminal) << "hiding took the user to another workspace";
    windows->unminimize(diary);
    ASSERT_TRUE(waitForSway([&] { return !harness->inScratchpad(diary); }));
    EXPECT_EQ(harness->workspaceOf(diary), "2: web, mail");
    // Unminimizing puts the window back without following it, in contrast to activate below, which
    // takes the focus along to the other workspace.
    EXPECT_EQ(harness->focusedWindow(), terminal);

    windows->minimize(diary);
    ASSERT_TRUE(waitForSway([&] { return harness->inScratchpad(diary); }));
    windows->activate(diary);
    ASSERT_TRUE(waitForSway([&] { return harness->focusedWindow() == diary; }));
    EXPECT_EQ(harness->workspaceOf(diary), "2: web, mail");
    EXPECT_EQ(harness->workspaceOf(terminal), "1");
}

// The minimized state comes from sway's tree and not from a record of the object's own calls, so a
// window hidden by other means can be shown as well.
TEST_F(SwayWindowsTest, AWindowTheUserPutInTheScratchpadCountsAsMinimized) {
    const auto diary = startXterm("Diary");
    ASSERT_TRUE(harness->command("[con_id=" + std::to_string(diary) + "] move scratchpad"));
    EXPECT_TRUE(waitForSway([&] {
        const auto window = find(windows->windows(), diary);
        // The window may be missing from the list for a moment, so it is tested before its flag is
        // read.
        return window && window->minimized;
    }));
    windows->unminimize(diary);
    EXPECT_TRUE(waitForSway([&] { return !harness->inScratchpad(diary); }));
}

TEST_F(SwayWindowsTest, TheChangeHandlerRunsForNewWindowsAndForTheFocus) {
    const auto terminal = startTerminal();
    waitUntilFocused(terminal);
    int changes = 0;
    // Installed once terminal has the focus, so that the count is about what follows.
    windows->setChangeHandler([&] { ++changes; });

    const auto diary = startXterm("Diary");
    ASSERT_TRUE(waitForSway([&] { return changes > 0; })) << "no change for a new window";
    EXPECT_TRUE(waitForSway([&] { return windows->windows().size() == 2; }));

    waitUntilFocused(diary);
    // The object learns of the focus by an event and can lag behind sway. If the count were taken
    // before it caught up, the late event for diary could pass for the change expected below.
    ASSERT_TRUE(waitForSway([&] { return windows->activeWindow() == diary; }));
    const int before = changes;
    ASSERT_TRUE(harness->command("[con_id=" + std::to_string(terminal) + "] focus"));
    EXPECT_TRUE(waitForSway([&] { return changes > before; })) << "no change for the focus";
    // Not polled: by the time the handler has run, the active window must already be the new one.
    EXPECT_EQ(windows->activeWindow(), terminal);
}

TEST_F(SwayWindowsTest, AWindowThatClosedAfterTheListingIsPassedOverWithALogLine) {
    const auto terminal = startTerminal();
    const auto diary = startXterm("Diary");
    ASSERT_EQ(windows->windows().size(), 2u);
    // The last client started is diary. The ID stays in the test's hands after the window is gone,
    // as it does for a caller that acts on an older list.
    clients.back().stop();
    ASSERT_TRUE(waitForSway([&] { return !harness->exists(diary); }));

    windows->minimize(diary);
    windows->activate(diary);
    EXPECT_TRUE(logged("Velvane: sway IPC: no se pudo ocultar la ventana " + std::to_string(diary)))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(logged("no se pudo activar la ventana " + std::to_string(diary)));
    // A command that sway turns down is no reason to give up the connection, and the next command
    // must work.
    EXPECT_TRUE(windows->available());
    windows->minimize(terminal);
    EXPECT_TRUE(waitForSway([&] { return harness->inScratchpad(terminal); }));
}

TEST_F(SwayWindowsTest, WhenSwayGoesAwayNothingIsSeenUntilItIsBack) {
    startXterm("Diary");
    ASSERT_EQ(windows->windows().size(), 1u);
    int changes = 0;
    windows->setChangeHandler([&] { ++changes; });

    harness->stop();
    ASSERT_TRUE(waitUntil([&] { return !windows->available(); }));
    EXPECT_TRUE(
        logged("Velvane: sway IPC: se perdió la conexión con " + harness->socketPath().string()))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(windows->windows().empty());
    EXPECT_EQ(windows->activeWindow(), std::nullopt);
    // With no connection these calls have nobody to reach and must simply return.
    windows->minimize(1);
    windows->activate(1);

    // The old clients belonged to the sway that ended, so they are dropped before the new one
    // starts.
    clients.clear();
    harness->start();
    ASSERT_TRUE(waitForSway([&] { return windows->available(); }));
    EXPECT_TRUE(logged("conectado de nuevo con " + harness->socketPath().string()));
    EXPECT_GT(changes, 0) << "coming back is a change";
    const auto terminal = startTerminal();
    EXPECT_TRUE(waitForSway([&] {
        const auto list = windows->windows();
        // Exactly one window: nothing listed from the former sway may survive the reconnection.
        return list.size() == 1 && list.front().id == terminal;
    }));
}

TEST_F(SwayWindowsTest, ASwayThatStopsAnsweringIsGivenUpAndConnectedToAgain) {
    const auto diary = startXterm("Diary");
    ASSERT_EQ(windows->windows().size(), 1u);

    // A frozen sway keeps its socket open, so the loss shows only by the missing answer and not by
    // a closed connection.
    harness->freeze();
    // The request gives up instead of waiting for sway for good.
    windows->minimize(diary);
    // Not polled, because minimize itself runs into the time limit and drops the connection before
    // it returns.
    EXPECT_FALSE(windows->available());
    EXPECT_TRUE(windows->windows().empty());
    EXPECT_TRUE(logged("sway no respondió a tiempo")) << ::testing::PrintToString(log.lines());

    harness->thaw();
    ASSERT_TRUE(waitForSway([&] { return windows->available(); }));
    // Sway was only paused, so its window is still there and must be listed again over the new
    // connection.
    EXPECT_TRUE(waitForSway([&] { return windows->windows().size() == 1; }));
}

TEST_F(SwayWindowsTest, ASocketWithNoSwayBehindItIsLoggedOnceAndUnavailable) {
    SwayWindows absent((harness->folder() / "absent.sock").string(), "", log);
    EXPECT_FALSE(absent.available());
    EXPECT_TRUE(absent.windows().empty());
    absent.minimize(1);
    // The failed connection accounts for the single line; asking for windows and minimizing
    // afterwards add none.
    EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(logged("Velvane: sway IPC: no se puede conectar con " +
                       (harness->folder() / "absent.sock").string()));
}

}  // namespace
}  // namespace velvane::testing
