// Velvane itself on a private X display with openbox, a real tray (trayer), a private session
// bus and real X clients, driven with xdotool as a user would.
#include <QRect>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PreferencesStore.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/linux/XdgDefaultsDatabase.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SessionBusHarness.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XDisplayProbe.h"
#include "tests/support/XServerHarness.h"
#include "tests/support/Xdotool.h"

namespace velvane {
namespace {

using testing::ChildProcess;
using testing::waitUntil;
using Window = testing::XDisplayProbe::Window;

constexpr std::chrono::seconds kPatience{20};
constexpr int kPopoverWidth = 700;
// The panel's two main buttons lie on its bottom row, Fix Everything in the left half and
// Restore in the right.
constexpr int kButtonRowFromBottom = 36;
constexpr int kFixEverythingFromLeft = 175;
constexpr int kRestoreFromLeft = 525;

const std::vector<const char*> kPrograms = {"trayer", "xdotool", "xterm", "xlogo", "xwd"};

// Runs a command of the display's toolbox and returns what it printed.
std::string output(const std::vector<std::string>& commandLine) {
    PosixProcessRunner runner;
    const ProcessResult result = runner.run(
        commandLine.front(), std::vector<std::string>(commandLine.begin() + 1, commandLine.end()));
    return result.exitStatus == 0 ? result.standardOutput : std::string();
}

std::string path(const char* program) {
    for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        const std::string candidate = std::string(folder) + program;
        if (testing::programInstalled(candidate)) {
            return candidate;
        }
    }
    return program;
}

class TrayEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = testing::XServerHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_X11_TEST_PACKAGES)";
        }
        for (const char* program : kPrograms) {
            if (!testing::programInstalled(program)) {
                GTEST_SKIP() << program << " is not installed (see VELVANE_SHELL_TEST_PACKAGES)";
            }
        }
        if (!testing::SessionBusHarness::available()) {
            GTEST_SKIP() << "dbus-daemon is not installed (see VELVANE_SHELL_TEST_PACKAGES)";
        }
        display = std::make_unique<testing::XServerHarness>();
        bus = std::make_unique<testing::SessionBusHarness>();
        probe = std::make_unique<testing::XDisplayProbe>();
        storePreferences();
        startTray();
    }

    void TearDown() override {
        velvane.reset();
        clients.clear();
        tray.reset();
        probe.reset();
        bus.reset();
        display.reset();
    }

    // Two private applications and one that the user keeps minimized.
    void storePreferences() {
        XdgDefaultsDatabase defaults = XdgDefaultsDatabase::forCurrentUser();
        PreferencesStore store(defaults);
        Preferences preferences;
        preferences.targetApps = {
            {"VelvaneTerm", "Term"}, {"XLogo", "Logo"}, {"VelvaneNotes", "Notes"}};
        preferences.hasOnboarded = true;
        preferences.autoDetectEnabled = false;
        store.save(preferences);
    }

    void startTray() {
        tray = std::make_unique<ChildProcess>(
            std::vector<std::string>{path("trayer"), "--edge", "top", "--align", "right",
                                     "--widthtype", "request", "--height", "24", "--SetDockType",
                                     "true", "--SetPartialStrut", "true"},
            ChildProcess::Options{.log = display->folder() / "trayer.log"});
        ASSERT_TRUE(waitUntil([] { return !testing::xdotool::windowsOfClass("^panel$").empty(); },
                              kPatience))
            << "the tray did not come up";
    }

    void startVelvane() {
        velvane = std::make_unique<ChildProcess>(
            std::vector<std::string>{VELVANE_EXECUTABLE},
            ChildProcess::Options{.log = display->folder() / "velvane.log"});
    }

    // The client's window, once the window manager has taken it on.
    Window startClient(std::vector<std::string> commandLine, const std::string& instance) {
        clients.push_back(std::make_unique<ChildProcess>(
            commandLine, ChildProcess::Options{.log = display->folder() / (instance + ".log")}));
        std::optional<Window> window;
        EXPECT_TRUE(waitUntil(
            [&] {
                for (Window candidate :
                     testing::xdotool::visibleWindowsOfClass("^" + instance + "$")) {
                    if (probe->isListed(candidate)) {
                        window = candidate;
                    }
                }
                return window.has_value();
            },
            kPatience))
            << instance << " did not appear";
        return window.value_or(0);
    }

    // Velvane's icon: its small window that the tray took in.
    std::optional<QRect> trayIcon() {
        for (Window window : testing::xdotool::visibleWindowsOfClass("^velvane$")) {
            const auto geometry = testing::xdotool::geometry(window);
            if (geometry && geometry->width() <= 64) {
                iconWindow = window;
                return geometry;
            }
        }
        return std::nullopt;
    }

    std::optional<QRect> popover() {
        for (Window window : testing::xdotool::visibleWindowsOfClass("^velvane$")) {
            const auto geometry = testing::xdotool::geometry(window);
            if (geometry && geometry->width() == kPopoverWidth) {
                return geometry;
            }
        }
        return std::nullopt;
    }

    QRect waitForPopover() {
        std::optional<QRect> shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = popover()).has_value(); }, kPatience))
            << "the popover did not open";
        return shown.value_or(QRect());
    }

    std::string iconPixels() {
        return output({path("xwd"), "-silent", "-id", std::to_string(iconWindow)});
    }

    testing::ScopedEnvironment platform{"QT_QPA_PLATFORM", "xcb"};
    std::unique_ptr<testing::XServerHarness> display;
    std::unique_ptr<testing::SessionBusHarness> bus;
    std::unique_ptr<testing::XDisplayProbe> probe;
    std::unique_ptr<ChildProcess> tray;
    std::unique_ptr<ChildProcess> velvane;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    Window iconWindow = 0;
};

TEST_F(TrayEndToEndTest, TheTrayIconOpensThePanelWhoseButtonsHideAndRestoreTheApps) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    const Window logo = startClient({path("xlogo"), "-name", "velvanelogo"}, "velvanelogo");
    const Window notes =
        startClient({path("xterm"), "-name", "notes", "-class", "VelvaneNotes"}, "notes");
    probe->iconify(notes);
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(notes); }, kPatience));

    startVelvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience))
        << "the icon did not reach the tray";
    const std::string openIcon = iconPixels();

    testing::xdotool::clickAt(icon->center());
    const QRect panel = waitForPopover();
    EXPECT_GE(panel.top(), 24) << "the popover opens below the tray's panel";

    // A click inside the panel is not an outside click; Fix Everything is then still there.
    testing::xdotool::clickAt(QPoint(panel.center().x(), panel.top() + 20));
    testing::xdotool::clickAt(
        QPoint(panel.left() + kFixEverythingFromLeft, panel.bottom() - kButtonRowFromBottom));
    EXPECT_TRUE(
        waitUntil([&] { return probe->isIconic(term) && probe->isIconic(logo); }, kPatience))
        << "Fix Everything hid the private applications";
    EXPECT_TRUE(waitUntil([&] { return iconPixels() != openIcon; }, kPatience))
        << "the icon shows privacy mode";
    ASSERT_TRUE(popover().has_value());

    testing::xdotool::clickAt(
        QPoint(panel.left() + kRestoreFromLeft, panel.bottom() - kButtonRowFromBottom));
    EXPECT_TRUE(
        waitUntil([&] { return !probe->isIconic(term) && !probe->isIconic(logo); }, kPatience))
        << "Restore showed what privacy mode hid";
    EXPECT_TRUE(probe->isIconic(notes)) << "what the user had minimized stays minimized";
    EXPECT_TRUE(waitUntil([&] { return iconPixels() == openIcon; }, kPatience));

    // Restore brought the applications to the front; a click gives the panel the keyboard.
    testing::xdotool::clickAt(QPoint(panel.center().x(), panel.top() + 20));
    testing::xdotool::pressKey("Escape");
    EXPECT_TRUE(waitUntil([&] { return !popover().has_value(); }, kPatience))
        << "Escape closed the popover";
}

TEST_F(TrayEndToEndTest, AnOutsideClickClosesThePopoverAndASecondStartReopensIt) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience));
    testing::xdotool::clickAt(icon->center());
    waitForPopover();

    const auto termGeometry = testing::xdotool::geometry(term);
    ASSERT_TRUE(termGeometry.has_value());
    testing::xdotool::clickAt(QPoint(20, 780));
    EXPECT_TRUE(waitUntil([&] { return !popover().has_value(); }, kPatience))
        << "a click on the desktop closed the popover";

    PosixProcessRunner runner(kPatience);
    const ProcessResult second = runner.run(VELVANE_EXECUTABLE, {});
    EXPECT_EQ(second.exitStatus, 0) << "the second start handed over and ended";
    waitForPopover();
    EXPECT_FALSE(velvane->hasExited());
}

}  // namespace
}  // namespace velvane
