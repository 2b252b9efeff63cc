#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/x11/X11Workspace.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XDisplayProbe.h"
#include "tests/support/harness/XServerHarness.h"
#include "tests/support/harness/XTestClient.h"

namespace velvane::testing {

// A private X display with openbox, an X11Workspace made on it, and the test's own connection
// to read back what happened. Skips when a program the display needs is missing.
class X11WorkspaceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = XServerHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_X11_TEST_PACKAGES)";
        }
        harness = std::make_unique<XServerHarness>();
        probe = std::make_unique<XDisplayProbe>();
        workspace = std::make_unique<X11Workspace>();
    }

    void TearDown() override {
        workspace.reset();
        clients.clear();
        probe.reset();
        harness.reset();
    }

    XTestClient& startClient() { return clients.emplace_back(); }

    // Maps a window and waits until the window manager lists it.
    std::uint32_t mapManaged(XTestClient& client, const TestWindow& description) {
        const std::uint32_t window = client.map(description);
        EXPECT_TRUE(waitUntil([&] { return probe->isListed(window); }))
            << description.name << " was not taken on by the window manager";
        return window;
    }

    // A client with one window of this WM_CLASS, listed by the window manager.
    XTestClient& startApplication(const std::string& instance, const std::string& className,
                                  const std::string& name = "main") {
        XTestClient& client = startClient();
        mapManaged(client, {.name = name, .instance = instance, .className = className});
        return client;
    }

    std::vector<AppInstance> instancesOf(const std::string& bundleID) {
        return workspace->runningApplications(bundleID);
    }

    // The first instance of a running application; throws (failing the test) when none runs.
    AppInstance firstInstance(const std::string& bundleID) {
        auto instances = instancesOf(bundleID);
        if (instances.empty() || instances.front().windows.empty()) {
            throw std::runtime_error(bundleID + " is not running");
        }
        return instances.front();
    }

    std::uint32_t firstWindow(const std::string& bundleID) {
        return static_cast<std::uint32_t>(firstInstance(bundleID).windows.front());
    }

    // Waits until the workspace lists `count` instances of the application.
    std::vector<AppInstance> waitForInstances(const std::string& bundleID, std::size_t count = 1) {
        std::vector<AppInstance> instances;
        EXPECT_TRUE(waitUntil([&] {
            instances = instancesOf(bundleID);
            return instances.size() == count;
        })) << bundleID
            << ": " << instances.size() << " instances, expected " << count;
        return instances;
    }

    // Waits until openbox has given the focus to a window of the application, as it does for
    // a new window, so that the focus does not move after the test has started to observe.
    void waitUntilFocused(const std::string& bundleID) {
        ASSERT_TRUE(waitUntil([&] {
            const auto active = probe->activeWindow();
            for (const auto& instance : instancesOf(bundleID)) {
                if (active && std::find(instance.windows.begin(), instance.windows.end(),
                                        *active) != instance.windows.end()) {
                    return true;
                }
            }
            return false;
        })) << bundleID
            << " did not get the focus";
    }

    // Minimizes a window as a taskbar does and waits until the window manager has.
    void minimizeAsTheUser(std::uint32_t window) {
        probe->iconify(window);
        ASSERT_TRUE(waitUntil([&] { return probe->isIconic(window); }));
    }

    bool allIconic(const std::vector<std::uint32_t>& windows) {
        return std::all_of(windows.begin(), windows.end(),
                           [&](std::uint32_t w) { return probe->isIconic(w); });
    }

    bool noneIconic(const std::vector<std::uint32_t>& windows) {
        return std::none_of(windows.begin(), windows.end(),
                            [&](std::uint32_t w) { return probe->isIconic(w); });
    }

    static void writeFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    void writeDesktopEntry(const std::string& id, const std::string& groupBody) {
        writeFile(harness->systemApplications() / (id + ".desktop"),
                  "[Desktop Entry]\nType=Application\n" + groupBody);
    }

    std::unique_ptr<XServerHarness> harness;
    std::unique_ptr<XDisplayProbe> probe;
    std::list<XTestClient> clients;
    std::unique_ptr<X11Workspace> workspace;
};

}  // namespace velvane::testing
