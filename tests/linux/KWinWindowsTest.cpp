/*
 * Runs KWinWindows against a real KWin and real Wayland and X11 clients, which the fixture starts.
 * Requests go out through windows, and their effect comes back later as reports from the script
 * inside KWin, so the tests wait for a state instead of reading it right after a call. The later
 * tests break one link of that path at a time (the script, the bus name, KWin itself, a window,
 * the sender of a report) and check both the recovery and the log line.
 */
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/linux/KWinFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/harness/XDisplayProbe.h"

namespace velvane::testing {
namespace {

using KWinWindowsTest = KWinFixture;

// The run's name is what a privacy-mode record keeps to tell whether its window handles still
// hold: the process that owns KWin's bus name, and another one once KWin has started again.
TEST_F(KWinWindowsTest, NamesKWinsRunAndAnotherOneAfterARestart) {
    const std::string first = windows->instanceName();
    EXPECT_EQ(first.rfind("kwin ", 0), 0U) << first;

    kwin->stopCompositor();
    kwin->startCompositor();
    std::string second;
    // The name is empty while KWin is away, so the predicate stores what it reads and ends the
    // wait at the first name that is not empty.
    EXPECT_TRUE(waitForKWin([&] { return !(second = windows->instanceName()).empty(); }));
    EXPECT_EQ(second.rfind("kwin ", 0), 0U) << second;
    EXPECT_NE(second, first);
}

TEST_F(KWinWindowsTest, ListsNativeAndXWaylandWindowsWithWhatTheyTellOfTheirApplication) {
    ChildProcess& wayland = startWaylandClient();
    const CompositorWindow native = waitForWindowOf(wayland);
    ChildProcess& x11 = startX11Client("PrivX");
    const CompositorWindow xwayland = waitForWindowOf(x11);

    EXPECT_EQ(native.applicationID, std::optional<std::string>(kWaylandAppID));
    EXPECT_EQ(native.hints.windowClass, (WindowClass{kWaylandAppID, kWaylandAppID}));
    EXPECT_EQ(xwayland.applicationID, std::nullopt);
    // The client was started with the class "PrivX"; KWin reports it in lower case.
    EXPECT_EQ(xwayland.hints.windowClass, (WindowClass{"xterm", "privx"}));
    EXPECT_TRUE(native.normal);
    EXPECT_TRUE(xwayland.normal);
    EXPECT_FALSE(native.minimized);
    EXPECT_NE(native.id, xwayland.id);
    EXPECT_EQ(windows->displayName(), "wayland-velvane-test");
    // The newest window has the focus and is on top.
    EXPECT_TRUE(waitUntil([&] { return windows->activeWindow() == xwayland.id; }));
    // The list runs from the bottom of the stack to the top, so back() is the topmost window.
    EXPECT_EQ(windows->windows().back().id, xwayland.id);
}

TEST_F(KWinWindowsTest, MinimizesShowsAndActivatesWindowsOfBothKinds) {
    const CompositorWindow native = waitForWindowOf(startWaylandClient());
    const CompositorWindow xwayland = waitForWindowOf(startX11Client("PrivX"));
    int changes = 0;
    windows->setChangeHandler([&] { ++changes; });

    windows->minimize(native.id);
    windows->minimize(xwayland.id);
    ASSERT_TRUE(waitUntil([&] { return isMinimized(native.id) && isMinimized(xwayland.id); }));
    EXPECT_GT(changes, 0);

    windows->unminimize(xwayland.id);
    ASSERT_TRUE(waitUntil([&] { return !isMinimized(xwayland.id); }));
    // Bringing back one window must leave the other minimized.
    EXPECT_TRUE(isMinimized(native.id));

    windows->activate(native.id);
    EXPECT_TRUE(waitUntil([&] { return windows->activeWindow() == native.id; }));
    // Activating a minimized window also shows it again; no unminimize call comes before this.
    EXPECT_FALSE(isMinimized(native.id));
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

TEST_F(KWinWindowsTest, WhatTheUserDoesInKWinIsReported) {
    const CompositorWindow native = waitForWindowOf(startWaylandClient());
    ChildProcess& x11 = startX11Client("PrivX");
    const CompositorWindow xwayland = waitForWindowOf(x11);

    // These changes bypass windows, so the list can learn of them only through the script's
    // reports.
    actAsTheUser(x11.pid(), "c.minimized = true;");
    EXPECT_TRUE(waitUntil([&] { return isMinimized(xwayland.id); }));
    actAsTheUser(static_cast<std::int64_t>(native.hints.processID), "workspace.activeClient = c;");
    EXPECT_TRUE(waitUntil([&] { return windows->activeWindow() == native.id; }));

    x11.stop();
    EXPECT_TRUE(waitUntil([&] { return !windowWithId(xwayland.id); }));
}

// A script that cannot run leaves the windows out of reach, and the log says why.
struct BrokenScriptCase {
    std::string name;
    std::string text;  // none: the file does not exist
    // When false, no file is written and the path leads nowhere; text is then unused.
    bool exists;
    std::string logged;
};

// KWinFixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class KWinBrokenScriptTest : public KWinFixture,
                             public ::testing::WithParamInterface<BrokenScriptCase> {};

TEST_P(KWinBrokenScriptTest, LeavesTheWindowsOutOfReachWithALogLine) {
    const BrokenScriptCase& c = GetParam();
    // The fixture's working instance goes first, and the log is cleared after that, so the single
    // line expected below can come only from the broken script.
    windows.reset();
    const std::filesystem::path script = emptyData.path() / "script.js";
    if (c.exists) {
        std::ofstream(script) << c.text;
    }
    log.clear();
    auto broken = makeWindows(script);
    // KWin runs a script a while after it has loaded it.
    EXPECT_TRUE(waitUntil([&] { return !log.lines().empty(); }));
    EXPECT_FALSE(broken->available());
    EXPECT_TRUE(broken->windows().empty());
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(log.lines().front().find(c.logged), std::string::npos) << log.lines().front();
    // The list is empty, so the handle is arbitrary; the request must be dropped with a log line
    // that names it.
    broken->minimize(1);
    EXPECT_TRUE(logHas("Velvane: KWin no está al alcance: la ventana 1 no se ha minimizado"));
}

// The two cases fail at different stages: a missing file is never loaded, while text that is not
// JavaScript is loaded and then stops as it runs.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KWinBrokenScriptTest,
    ::testing::Values(BrokenScriptCase{"Missing", "", false,
                                       "no se cargó: no se puede leer el script"},
                      BrokenScriptCase{"NotJavaScript", "this is ( not a script", true,
                                       "se detuvo nada más ejecutarse"}),
    testing::CaseName());

TEST_F(KWinWindowsTest, IsOutOfReachWhenTheProcessDoesNotOwnVelvanesBusName) {
    windows.reset();
    // The name has to be given up before makeWindows, because the new instance checks for it while
    // it is being set up: the expectations below hold without any wait.
    ASSERT_TRUE(bus->interface()->unregisterService(QLatin1String(KWinWindows::serviceName)));
    log.clear();
    windows = makeWindows(VELVANE_KWIN_SCRIPT);
    EXPECT_FALSE(windows->available());
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(log.lines().front().find("que este proceso no posee"), std::string::npos);
}

TEST_F(KWinWindowsTest, ForgetsTheWindowsWhenKWinGoesAndLoadsTheScriptAgainWhenItIsBack) {
    waitForWindowOf(startWaylandClient());
    bool changed = false;
    windows->setChangeHandler([&] { changed = true; });

    kwin->stopCompositor();
    ASSERT_TRUE(waitUntil([&] { return !windows->available(); }));
    EXPECT_TRUE(windows->windows().empty());
    EXPECT_TRUE(changed);
    EXPECT_TRUE(logHas("Velvane: KWin dejó el bus de sesión"));
    windows->minimize(1);
    EXPECT_TRUE(logHas("Velvane: KWin no está al alcance: la ventana 1 no se ha minimizado"));

    // These clients were connected to the compositor that has stopped; the new one gets a client
    // of its own below.
    clients.clear();
    kwin->startCompositor();
    ASSERT_TRUE(waitForKWin([&] { return windows->available(); }))
        << ::testing::PrintToString(log.lines());
    const CompositorWindow again = waitForWindowOf(startX11Client("PrivX"));
    windows->minimize(again.id);
    // A minimized window proves that the script was loaded into the new KWin, since available()
    // alone does not show a request being carried out.
    EXPECT_TRUE(waitUntil([&] { return isMinimized(again.id); }));
}

TEST_F(KWinWindowsTest, AWindowThatClosesBeforeItIsMinimizedIsLoggedAndTheOthersAreMinimized) {
    const CompositorWindow native = waitForWindowOf(startWaylandClient());
    ChildProcess& x11 = startX11Client("PrivX");
    const CompositorWindow closing = waitForWindowOf(x11);

    // KWin lets the window go while the list, whose reports wait in the event loop, still has
    // it: KWin's client list on the X display tells when.
    XDisplayProbe probe;
    const std::size_t listed = probe.clientList().size();
    ::kill(x11.pid(), SIGKILL);
    // This wait must not run the event loop, as waitUntil would: the pending report would be
    // delivered, the list would drop the window, and the request would be turned down before it
    // reached KWin.
    ASSERT_TRUE(pollUntil([&] { return probe.clientList().size() < listed; }));
    windows->minimize(closing.id);
    // Sent right behind the request that fails, to show that one lost window does not hold up
    // those after it.
    windows->minimize(native.id);
    EXPECT_TRUE(waitUntil([&] { return isMinimized(native.id); }));
    const std::string id = std::to_string(closing.id);
    EXPECT_TRUE(waitUntil([&] {
        return logHas("Velvane: KWin: la ventana " + id + " se cerró antes de poder minimizarse");
    })) << ::testing::PrintToString(log.lines());

    // Once the list has caught up, a request for the window is turned down at once.
    ASSERT_TRUE(waitUntil([&] { return !windowWithId(closing.id); }));
    log.clear();
    windows->activate(closing.id);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Velvane: KWin: la ventana " + id +
                                                    " ya no existe; no se ha activado"});
}

TEST_F(KWinWindowsTest, LoadsTheScriptAgainWhenItStopsTakingRequests) {
    const CompositorWindow native = waitForWindowOf(startWaylandClient());
    // The script is removed behind the back of windows, which still takes itself to be connected.
    kwin->unloadScript(KWinWindows::scriptName);

    windows->minimize(native.id);
    // The loss is noticed only after the stall time, so the wait covers that time plus five
    // seconds for loading the script again. The request is not repeated here; the one made above
    // has to survive the reload.
    const auto limit =
        std::chrono::milliseconds(KWinScriptEndpoint::stallMilliseconds) + std::chrono::seconds(5);
    EXPECT_TRUE(waitUntil([&] { return isMinimized(native.id); }, limit))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(logHas("Velvane: el script de KWin de Velvane ya no está cargado en KWin"));
    EXPECT_TRUE(windows->available());
}

TEST_F(KWinWindowsTest, IgnoresReportsFromAnyoneButKWin) {
    const CompositorWindow native = waitForWindowOf(startWaylandClient());
    QDBusMessage forged = QDBusMessage::createMethodCall(
        QLatin1String(KWinWindows::serviceName), QLatin1String(KWinScriptEndpoint::objectPath),
        QStringLiteral("app.velvane.Velvane.KWinWindows"), QStringLiteral("Report"));
    // If it were believed, this report would empty the list.
    forged.setArguments({QStringLiteral(R"({"windows":[],"active":""})")});
    // A second connection has a bus name of its own, so the call reaches the same object from a
    // sender that is not KWin.
    QDBusConnection other = QDBusConnection::connectToBus(
        QString::fromStdString(kwin->bus().address()), QStringLiteral("velvane-test-other"));
    QDBusPendingCall reply = other.asyncCall(forged);
    ASSERT_TRUE(waitUntil([&] { return reply.isFinished(); }));
    QDBusConnection::disconnectFromBus(QStringLiteral("velvane-test-other"));

    // The stranger gets an ordinary reply rather than an error; the report just has no effect.
    EXPECT_FALSE(reply.isError()) << reply.error().message().toStdString();
    EXPECT_TRUE(windowWithId(native.id));
    EXPECT_TRUE(windows->available());
}

}  // namespace
}  // namespace velvane::testing
