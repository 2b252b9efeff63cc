#pragma once

#include <QVariantMap>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/wayland/gnome/GnomeShellWindows.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/GnomeShellHarness.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

// GNOME Shell running headless with Velvane's extension, the desktop entries of the test's
// applications and GnomeShellWindows over the Shell's bus. The applications are real clients:
// weston-terminal as the native Wayland one ("Notes": its app_id matches the entry's file
// name) and xterm through XWayland ("Diary": its WM_CLASS class matches StartupWMClass).
class GnomeShellFixture : public ::testing::Test {
  protected:
    // How long an activation is given to take hold before it is asked again.
    static constexpr std::chrono::milliseconds activationSettling{500};
    static constexpr const char* notesID = "org.freedesktop.weston.wayland-terminal";
    static constexpr const char* diaryID = "org.example.Diary";

    void SetUp() override {
        if (const auto missing = GnomeShellHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_GNOME_TEST_PACKAGES)";
        }
        for (const char* client : {"weston-terminal", "xterm"}) {
            if (!programInstalled(client)) {
                GTEST_SKIP() << client << " is not installed (see VELVANE_GNOME_TEST_PACKAGES)";
            }
        }
        shell = std::make_unique<GnomeShellHarness>(options());
        windows = std::make_unique<GnomeShellWindows>(shell->bus(), log);
    }

    void TearDown() override {
        windows.reset();
        shell.reset();
    }

    virtual GnomeShellHarness::Options options() const {
        return {.extension = VELVANE_GNOME_EXTENSION_DIR,
                .enableExtension = true,
                .desktopEntries = {{notesID, "Name=Notes\n"},
                                   {diaryID, "Name=Diary\nStartupWMClass=Diary\n"},
                                   {"org.example.Other", "Name=Other\nStartupWMClass=Other\n"},
                                   // Debian's xterm beside a private xterm of a class of its own.
                                   {"debian-xterm", "Name=XTerm\nStartupWMClass=XTerm\n"},
                                   {"VelXTerm", "Name=VelXTerm\nStartupWMClass=VelXTerm\n"}}};
    }

    ChildProcess& startNotes() { return shell->launch({*findProgram("weston-terminal")}); }

    // An xterm whose WM_CLASS is ("xterm-<class>", class): no desktop entry has the instance.
    ChildProcess& startXterm(const std::string& className) {
        return shell->launch({*findProgram("xterm"), "-name", "xterm-" + className, "-class",
                              className, "-title", className});
    }

    // The window of this process as GnomeShellWindows lists it, once it is there.
    std::optional<CompositorWindow> waitForWindowOf(ChildProcess& client) {
        std::optional<CompositorWindow> found;
        EXPECT_TRUE(waitUntilReady([&] { return (found = windowOf(client.pid())).has_value(); },
                                   [&] { return shell->running() && !client.hasExited(); }))
            << "no window of process " << client.pid() << "\n"
            << shell->log();
        return found;
    }

    std::optional<CompositorWindow> windowOf(std::int64_t processID) {
        for (const CompositorWindow& window : windows->windows()) {
            if (window.hints.processID == processID) {
                return window;
            }
        }
        return std::nullopt;
    }

    // The headless Shell shows new windows, and gives the newest the focus it takes on
    // opening, only when its stage is next redrawn, which an activation brings about; until
    // then the focus can still jump to that window. The request is repeated until the focus
    // stays where it was asked.
    bool activateUntilFocused(std::uint64_t window) {
        return waitForShell([&] {
            shell->ask("Activate", window);
            return waitUntil([&] { return windows->activeWindow() == window; }, activationSettling);
        });
    }

    // What the Shell is bound to do, waited for as long as the Shell runs.
    bool waitForShell(const std::function<bool()>& condition) {
        return waitUntilReady(condition, [&] { return shell->running(); });
    }

    void settleFocusOn(std::uint64_t window) { ASSERT_TRUE(activateUntilFocused(window)); }

    // Whether GnomeShellWindows lists the window of that window's process minimized.
    std::optional<bool> listedMinimized(const CompositorWindow& window) {
        const auto listed = windowOf(window.hints.processID);
        return listed ? std::optional(listed->minimized) : std::nullopt;
    }

    // Whether the Shell itself, asked on the test's own connection, has the window minimized.
    std::optional<bool> shellMinimized(std::uint64_t window) {
        for (const QVariantMap& listed : shell->listedWindows()) {
            if (listed.value(QStringLiteral("id")).toULongLong() == window) {
                return listed.value(QStringLiteral("minimized")).toBool();
            }
        }
        return std::nullopt;
    }

    bool allMinimized(const std::vector<std::uint64_t>& ids) {
        return std::all_of(ids.begin(), ids.end(),
                           [&](std::uint64_t id) { return shellMinimized(id) == true; });
    }

    bool noneMinimized(const std::vector<std::uint64_t>& ids) {
        return std::all_of(ids.begin(), ids.end(),
                           [&](std::uint64_t id) { return shellMinimized(id) == false; });
    }

    RecordingSystemLog log;
    std::unique_ptr<GnomeShellHarness> shell;
    std::unique_ptr<GnomeShellWindows> windows;
};

}  // namespace velvane::testing
