#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/wayland/kwin/KWinWindows.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/KWinHarness.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

// The app_id of weston-terminal's windows.
inline constexpr const char* kWaylandAppID = "org.freedesktop.weston.wayland-terminal";

// KWin with Velvane's script loaded through KWinWindows, on a connection of the test's own that
// owns Velvane's bus name as the application's does, and real clients: weston-terminal (a
// native Wayland window) and xterm (an XWayland one). Desktop entries come only from the
// private XDG_DATA_HOME. Skips when a program is missing.
class KWinFixture : public ::testing::Test {
  protected:
    static constexpr const char* kConnection = "velvane-test-application";

    void SetUp() override {
        for (const auto& program : {"weston-terminal", "xterm"}) {
            if (!programInstalled(program)) {
                GTEST_SKIP() << program << " is not installed (see VELVANE_KWIN_TEST_PACKAGES)";
            }
        }
        if (const auto missing = KWinHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_KWIN_TEST_PACKAGES)";
        }
        kwin = std::make_unique<KWinHarness>();
        dataDirs.emplace("XDG_DATA_DIRS", emptyData.path().string());
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(kwin->bus().address()), QLatin1String(kConnection)));
        ASSERT_TRUE(bus->interface()->registerService(QLatin1String(KWinWindows::serviceName)));
        windows = makeWindows(VELVANE_KWIN_SCRIPT);
        ASSERT_TRUE(waitForKWin([&] { return windows->available(); }))
            << ::testing::PrintToString(log.lines());
    }

    void TearDown() override {
        windows.reset();
        clients.clear();
        bus.reset();
        QDBusConnection::disconnectFromBus(QLatin1String(kConnection));
        kwin.reset();
    }

    std::unique_ptr<KWinWindows> makeWindows(const std::filesystem::path& script) {
        return std::make_unique<KWinWindows>(*bus, script, "wayland-velvane-test", log);
    }

    // A Wayland client, whose app_id is kWaylandAppID.
    ChildProcess& startWaylandClient() {
        return clients.emplace_back(std::vector<std::string>{*findProgram("weston-terminal")},
                                    ChildProcess::Options{});
    }

    // An XWayland client of this WM_CLASS class (KWin gives it lower-cased).
    ChildProcess& startX11Client(const std::string& className) {
        return clients.emplace_back(
            std::vector<std::string>{*findProgram("xterm"), "-class", className},
            ChildProcess::Options{});
    }

    // The listed window of this process, once KWin has reported it.
    CompositorWindow waitForWindowOf(ChildProcess& client) {
        CompositorWindow found;
        EXPECT_TRUE(waitUntilReady(
            [&] {
                const auto window = windowOf(client.pid());
                if (window) {
                    found = *window;
                }
                return window.has_value();
            },
            [&] { return kwin->running() && !client.hasExited(); }))
            << "the window of process " << client.pid() << " was not reported";
        return found;
    }

    // What KWin is bound to do, waited for as long as KWin runs.
    bool waitForKWin(const std::function<bool()>& condition) {
        return waitUntilReady(condition, [&] { return kwin->running(); });
    }

    std::optional<CompositorWindow> windowOf(std::int64_t processID) {
        for (const CompositorWindow& window : windows->windows()) {
            if (window.hints.processID == processID) {
                return window;
            }
        }
        return std::nullopt;
    }

    std::optional<CompositorWindow> windowWithId(std::uint64_t id) {
        for (const CompositorWindow& window : windows->windows()) {
            if (window.id == id) {
                return window;
            }
        }
        return std::nullopt;
    }

    bool isMinimized(std::uint64_t id) {
        const auto window = windowWithId(id);
        return window && window->minimized;
    }

    bool logHas(const std::string& part) const {
        const auto& lines = log.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    // Does to the window of a process what the user would, through a script of the test's own.
    void actAsTheUser(std::int64_t processID, const std::string& action) {
        kwin->runScript(
            "var l = workspace.clientList();\n"
            "for (var i = 0; i < l.length; ++i) {\n"
            "  var c = l[i];\n"
            "  if (c.pid === " +
            std::to_string(processID) + ") { " + action +
            " }\n"
            "}\n");
    }

    void writeDesktopEntry(const std::string& id, const std::string& groupBody) {
        std::filesystem::create_directories(kwin->userApplications());
        std::ofstream(kwin->userApplications() / (id + ".desktop"))
            << "[Desktop Entry]\nType=Application\n"
            << groupBody;
    }

    RecordingSystemLog log;
    std::unique_ptr<KWinHarness> kwin;
    TemporaryDirectory emptyData;
    std::optional<ScopedEnvironment> dataDirs;
    std::unique_ptr<QDBusConnection> bus;
    std::unique_ptr<KWinWindows> windows;
    std::list<ChildProcess> clients;
};

}  // namespace velvane::testing
