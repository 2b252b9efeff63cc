/*
 * Runs the wlroots toplevel backend against a live sway and checks what it lists, focuses and
 * reports. The fixture starts the compositor and then connects the backend to its display; the
 * tests open clients and compare two views of the same windows, sway's own through the harness and
 * the backend's. The backend's view can lag behind sway's, which is why its state is polled and
 * not read just once after a change. A window has one ID in each view: the harness takes sway's,
 * activate and minimize take the backend's.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/wayland/wlr/WlrForeignToplevels.h"
#include "tests/linux/SwayFixture.h"

namespace velvane::testing {
namespace {

// The wlroots foreign-toplevel backend on sway, the one wlroots compositor that runs headless
// here, with the same native Wayland and XWayland clients.
class WlrForeignToplevelsTest : public SwayFixture {
  protected:
    void SetUp() override {
        SwayFixture::SetUp();
        // A skip in the base only returns from the base's SetUp, so it has to be checked here
        // before the harness is used.
        if (IsSkipped()) {
            return;
        }
        toplevels = std::make_unique<WlrForeignToplevels>(harness->waylandDisplay(), log);
        ASSERT_TRUE(waitUntil([&] { return toplevels->available(); }))
            << "sway's foreign-toplevel manager was not bound";
    }

    void TearDown() override {
        // The backend goes first, while the compositor it is connected to still runs. After a skip
        // it is null and the reset does nothing.
        toplevels.reset();
        SwayFixture::TearDown();
    }

    // The toplevel of this application ID; none while the backend lists none.
    std::optional<CompositorWindow> listed(const std::string& appID) {
        for (const CompositorWindow& window : toplevels->windows()) {
            // A window without a class is passed over, and the first match wins when several share
            // the application ID.
            if (window.hints.windowClass && window.hints.windowClass->className == appID) {
                return window;
            }
        }
        return std::nullopt;
    }

    // A timeout marks the test as failed but does not end it: the caller then goes on with a
    // default-made window, whose ID belongs to no listed window.
    CompositorWindow waitForListed(const std::string& appID) {
        std::optional<CompositorWindow> window;
        EXPECT_TRUE(waitUntil([&] { return (window = listed(appID)).has_value(); }))
            << appID << " was not listed";
        return window.value_or(CompositorWindow{});
    }

    std::unique_ptr<WlrForeignToplevels> toplevels;
};

TEST_F(WlrForeignToplevelsTest, ListsNativeAndXWaylandWindowsWithTheirApplicationIDsAndStates) {
    startTerminal();
    const auto diarySway = startXterm("Diary");
    waitUntilFocused(diarySway);

    const CompositorWindow terminal = waitForListed(terminalID);
    const CompositorWindow diary = waitForListed("Diary");
    EXPECT_EQ(terminal.hints.windowClass, (WindowClass{terminalID, terminalID}));
    EXPECT_EQ(terminal.hints.processID, 0) << "the protocol names no process";
    EXPECT_FALSE(terminal.title.empty());
    EXPECT_FALSE(diary.title.empty());
    EXPECT_TRUE(terminal.normal);
    EXPECT_FALSE(terminal.minimized);
    const auto list = toplevels->windows();
    // This has to be an ASSERT, as the next check indexes the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, terminal.id) << "the windows are listed in the order of their creation";
    EXPECT_TRUE(waitUntil([&] { return toplevels->activeWindow() == diary.id; }));
    EXPECT_EQ(toplevels->displayName(), harness->waylandDisplay());
}

TEST_F(WlrForeignToplevelsTest, ActivatingGivesAWindowTheFocus) {
    const auto terminalSway = startTerminal();
    const auto diarySway = startXterm("Diary");
    waitUntilFocused(diarySway);
    const CompositorWindow terminal = waitForListed(terminalID);
    const CompositorWindow diary = waitForListed("Diary");

    toplevels->activate(terminal.id);
    // If the focus never left Diary, activating Diary below would prove nothing, so the test ends
    // here on failure.
    ASSERT_TRUE(waitUntil([&] { return harness->focusedWindow() == terminalSway; }));
    EXPECT_TRUE(waitUntil([&] { return toplevels->activeWindow() == terminal.id; }));

    toplevels->activate(diary.id);
    EXPECT_TRUE(waitUntil([&] { return harness->focusedWindow() == diarySway; }));
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(WlrForeignToplevelsTest, TheChangeHandlerRunsForNewWindowsFocusAndClosing) {
    const auto terminalSway = startTerminal();
    // The terminal is waited for before the handler is set, so that its own appearance is not
    // counted as a change.
    waitForListed(terminalID);
    int changes = 0;
    toplevels->setChangeHandler([&] { ++changes; });

    startXterm("Diary");
    const CompositorWindow diary = waitForListed("Diary");
    EXPECT_GT(changes, 0);

    const int beforeFocus = changes;
    ASSERT_TRUE(harness->command("[con_id=" + std::to_string(terminalSway) + "] focus"));
    EXPECT_TRUE(waitUntil([&] { return changes > beforeFocus; })) << "no change for the focus";

    const int beforeClosing = changes;
    clients.back().stop();
    EXPECT_TRUE(waitUntil([&] { return !listed("Diary"); }));
    EXPECT_GT(changes, beforeClosing);
    // The ID was taken while Diary was open. A request for a closed window must end in a log line
    // that names this ID.
    toplevels->minimize(diary.id);
    EXPECT_TRUE(logged("la ventana " + std::to_string(diary.id) + " ya no existe"))
        << ::testing::PrintToString(log.lines());
}

// sway offers the protocol but ignores set_minimized: its windows can be listed and activated
// through it, never hidden, which is why sway sessions hide through sway's IPC.
TEST_F(WlrForeignToplevelsTest, SwayIgnoresTheRequestToMinimize) {
    const auto terminalSway = startTerminal();
    const CompositorWindow terminal = waitForListed(terminalID);

    toplevels->minimize(terminal.id);
    // Nothing announces that the request was ignored, so a window started after it marks a later
    // moment, and the terminal's state is read after that window's listing.
    const auto marker = startXterm("Marker");
    waitForListed("Marker");
    EXPECT_TRUE(harness->exists(terminalSway));
    EXPECT_FALSE(harness->inScratchpad(terminalSway));
    EXPECT_FALSE(listed(terminalID)->minimized);
    EXPECT_TRUE(waitUntil([&] { return harness->focusedWindow() == marker; }));
}

TEST_F(WlrForeignToplevelsTest, WhenTheCompositorGoesAwayNothingIsSeenUntilItIsBack) {
    startXterm("Diary");
    waitForListed("Diary");
    // The name is kept from before the stop, because the backend goes on using the display it was
    // made with and could not find sway on another.
    const std::string display = harness->waylandDisplay();

    clients.clear();
    harness->stop();
    ASSERT_TRUE(waitUntil([&] { return !toplevels->available(); }));
    EXPECT_TRUE(logged("Velvane: wlroots: se perdió la conexión con " + display))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(toplevels->windows().empty());
    EXPECT_EQ(toplevels->activeWindow(), std::nullopt);
    // Without a connection these requests only have to return; nothing more is checked of them.
    toplevels->minimize(1);
    toplevels->activate(1);

    harness->start();
    ASSERT_EQ(harness->waylandDisplay(), display) << "sway came back on another display";
    ASSERT_TRUE(waitUntil([&] { return toplevels->available(); }));
    EXPECT_TRUE(logged("conectado de nuevo con " + display));
    // The earlier clients are gone, so a new terminal shows that the same backend object receives
    // windows again after reconnecting.
    startTerminal();
    EXPECT_TRUE(waitUntil([&] { return listed(terminalID).has_value(); }));
}

TEST_F(WlrForeignToplevelsTest, ADisplayWithNoCompositorIsLoggedOnceAndUnavailable) {
    WlrForeignToplevels absent("wayland-absent", log);
    EXPECT_FALSE(absent.available());
    EXPECT_TRUE(absent.windows().empty());
    absent.minimize(1);
    // The construction and the three calls after it leave a single line between them.
    EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(
        logged("Velvane: wlroots: no se puede conectar con la pantalla Wayland wayland-absent"));
}

}  // namespace
}  // namespace velvane::testing
