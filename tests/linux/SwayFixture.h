#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/wayland/sway/SwayWindows.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/SwayHarness.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

// A headless sway with XWayland, SwayWindows on its socket, and real clients: weston-terminal
// as a native Wayland application, xterm through XWayland. Skips when a program is missing.
class SwayFixture : public ::testing::Test {
  protected:
    static constexpr const char* terminalID = "org.freedesktop.weston.wayland-terminal";

    void SetUp() override {
        for (const char* client : {"weston-terminal", "xterm"}) {
            if (!programInstalled(client)) {
                GTEST_SKIP() << client << " is not installed (see VELVANE_SWAY_TEST_PACKAGES)";
            }
        }
        if (const auto missing = SwayHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_SWAY_TEST_PACKAGES)";
        }
        harness = std::make_unique<SwayHarness>();
        windows = std::make_unique<SwayWindows>(harness->socketPath().string(),
                                                harness->waylandDisplay(), log);
    }

    void TearDown() override {
        windows.reset();
        clients.clear();
        harness.reset();
    }

    // A client started with the session's environment; returns its window once sway lists it.
    std::uint64_t startClient(const std::vector<std::string>& arguments) {
        ChildProcess::Options options;
        options.log = harness->folder() / "clients.log";
        ChildProcess& client = clients.emplace_back(arguments, options);
        std::optional<std::uint64_t> window;
        EXPECT_TRUE(
            waitUntilReady([&] { return (window = harness->windowOf(client.pid())).has_value(); },
                           [&] { return harness->running() && !client.hasExited(); }))
            << arguments.front() << " did not open a window";
        return window.value_or(0);
    }

    std::uint64_t startTerminal() { return startClient({"weston-terminal"}); }
    std::uint64_t startXterm(const std::string& className) {
        return startClient({"xterm", "-class", className});
    }

    // Waits until the window has the focus, as sway gives it to a new window.
    void waitUntilFocused(std::uint64_t window) {
        ASSERT_TRUE(waitForSway([&] { return harness->focusedWindow() == window; }))
            << "window " << window << " did not get the focus";
    }

    // What sway is bound to do, waited for as long as sway runs.
    bool waitForSway(const std::function<bool()>& condition) {
        return waitUntilReady(condition, [&] { return harness->running(); });
    }

    void writeDesktopEntry(const std::string& id, const std::string& groupBody) {
        std::ofstream(harness->systemApplications() / (id + ".desktop"), std::ios::binary)
            << "[Desktop Entry]\nType=Application\n"
            << groupBody;
    }

    bool logged(const std::string& part) const {
        for (const std::string& line : log.lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    RecordingSystemLog log;
    std::unique_ptr<SwayHarness> harness;
    std::list<ChildProcess> clients;
    std::unique_ptr<SwayWindows> windows;
};

}  // namespace velvane::testing
