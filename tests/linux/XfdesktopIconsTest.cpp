#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/desktop/DesktopController.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/xdg/XdgDirectories.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/SessionBusHarness.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XServerHarness.h"

namespace velvane {
namespace {

using namespace std::chrono_literals;

constexpr const char* xwd = "/usr/bin/xwd";
constexpr const char* xfdesktop = "/usr/bin/xfdesktop";

// xfdesktop drawing the desktop of a private X display, with its settings in xfconf on a
// private session bus; what it draws is read back as screenshots of the root window.
class XfdesktopIconsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = testing::XServerHarness::missingProgram()) {
            GTEST_SKIP() << "needs " << *missing;
        }
        for (const char* program :
             {xwd, xfdesktop, "/usr/bin/xfconf-query", testing::SessionBusHarness::daemonPath}) {
            if (::access(program, X_OK) != 0) {
                GTEST_SKIP() << "needs " << program
                             << " (Debian packages x11-apps, xfdesktop4, xfconf, dbus-daemon)";
            }
        }
        display = std::make_unique<testing::XServerHarness>();
        // The display's harness empties the data folders; xfdesktop needs the system's icon
        // theme and file types to draw file icons.
        systemData.emplace("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        bus = std::make_unique<testing::SessionBusHarness>();
        const auto desktopFolder = XdgDirectories::home() / "Desktop";
        std::filesystem::create_directories(desktopFolder / "Projects");
        std::ofstream(desktopFolder / "salary.ods") << "numbers";
    }

    void TearDown() override {
        desktop.reset();
        bus.reset();
        systemData.reset();
        display.reset();
    }

    DesktopContext context() { return {runner, DesktopEnvironment::xfce, state, "/nonexistent"}; }

    std::string screen() { return runner.run(xwd, {"-root", "-silent"}).standardOutput; }

    // The screen once xfdesktop has drawn over the bare root window and stopped changing it.
    std::string drawnScreen(const std::string& bare) {
        std::string current;
        int unchanged = 0;
        const bool settled = testing::waitUntil(
            [&] {
                const std::string next = screen();
                unchanged = next == current && next != bare ? unchanged + 1 : 0;
                current = next;
                return unchanged >= 3;
            },
            20s);
        EXPECT_TRUE(settled) << "xfdesktop did not finish drawing";
        return current;
    }

    void startXfdesktop() {
        desktop = std::make_unique<testing::ChildProcess>(
            std::vector<std::string>{xfdesktop, "--sm-client-disable"},
            testing::ChildProcess::Options{.log = display->folder() / "xfdesktop.log"});
    }

    std::unique_ptr<testing::XServerHarness> display;
    std::optional<testing::ScopedEnvironment> systemData;
    std::unique_ptr<testing::SessionBusHarness> bus;
    std::unique_ptr<testing::ChildProcess> desktop;
    PosixProcessRunner runner;
    testing::InMemoryDefaultsDatabase state;
};

TEST_F(XfdesktopIconsTest, XfdesktopStopsAndStartsDrawingTheIcons) {
    DesktopController::setIconsHidden(true, context());
    const std::string bare = screen();
    startXfdesktop();
    const std::string withoutIcons = drawnScreen(bare);

    DesktopController::setIconsHidden(false, context());
    EXPECT_TRUE(testing::waitUntil([&] { return screen() != withoutIcons; }, 10s))
        << "the icons did not appear";

    DesktopController::setIconsHidden(true, context());
    EXPECT_TRUE(testing::waitUntil([&] { return screen() == withoutIcons; }, 10s))
        << "the icons did not go away";
}

}  // namespace
}  // namespace velvane
