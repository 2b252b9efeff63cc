// Velvane itself on a private X display with openbox, a real tray (trayer), a private session
// bus and real X clients, driven with xdotool as a user would; with a real PipeWire, a camera
// and a microphone for the camera card and the microphone check.
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>

#include "core/PreferencesStore.h"
#include "core/PrivacyModeRecordCodec.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "platform/linux/xdg/XdgDirectories.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/DunstHarness.h"
#include "tests/support/harness/PipeWireHarness.h"
#include "tests/support/harness/PipeWireTestCamera.h"
#include "tests/support/harness/PipeWireTestMicrophone.h"
#include "tests/support/harness/PipeWireTestNode.h"
#include "tests/support/harness/ScreenPixels.h"
#include "tests/support/harness/SessionBusHarness.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XDisplayProbe.h"
#include "tests/support/harness/XServerHarness.h"
#include "tests/support/harness/Xdotool.h"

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
// The camera card: the top of the panel's left column, 14 from the panel's left edge. The
// mirror button's 28 × 28 label sits 8 in from the card's top trailing corner.
constexpr int kCameraCardFromLeft = 14;
constexpr int kCameraCardWidth = 332;
constexpr int kCameraCardHeight = 187;
constexpr int kMirrorButtonFromCorner = 8 + 14;

constexpr int kWizardWidth = 420;
constexpr int kWizardHeight = 460;
// The settings window's controls, from its top left corner: the switches of the General tab at
// its trailing edge, one row of 30 under the other, and the shortcut's recorder below them.
constexpr int kSettingsSwitchFromLeft = 407;
constexpr int kShowScoreSwitchFromTop = 125;
constexpr int kLaunchAtLoginSwitchFromTop = 185;
constexpr QPoint kShortcutRecorderFromCorner{333, 222};

// Where Velvane keeps privacy mode's record in its state folder.
constexpr const char* kPrivacyModeRecordKey = "privacy-mode.v1";

constexpr const char* kCameraNode = "velvane-e2e-camera";
constexpr const char* kMicrophone = "velvane_e2e_mic";

const std::vector<const char*> kPrograms = {"trayer", "xdotool", "xterm",
                                            "xlogo",  "xwd",     "dbus-send"};

// Runs a command of the display's toolbox and returns what it printed.
std::string output(const std::vector<std::string>& commandLine) {
    PosixProcessRunner runner;
    const ProcessResult result = runner.run(
        commandLine.front(), std::vector<std::string>(commandLine.begin() + 1, commandLine.end()));
    return result.exitStatus == 0 ? result.standardOutput : std::string();
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The test camera's picture as the camera card shows it: where it lies on the screen, and
// whether it is flipped, with the camera's blue half on the left.
struct CameraPicture {
    QRect area;
    bool mirrored = false;
};

enum class Hue { other, red, blue };

Hue hueOf(testing::ScreenPixels::Color color) {
    if (color.red > 200 && color.green < 60 && color.blue < 60) {
        return Hue::red;
    }
    if (color.blue > 200 && color.red < 60 && color.green < 60) {
        return Hue::blue;
    }
    return Hue::other;
}

// The share of the area's pixels that have the hue.
double share(const testing::ScreenPixels& pixels, const QRect& area, Hue hue) {
    int matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            matching += hueOf(pixels.at(x, y)) == hue ? 1 : 0;
        }
    }
    return area.isEmpty() ? 0 : matching / static_cast<double>(area.width() * area.height());
}

bool coloured(testing::ScreenPixels::Color color) {
    return hueOf(color) != Hue::other;
}

// The first band of rows of the column that the camera's colours fill for the most part, as
// the card's picture does; the overlays and the rounded corners leave the rest.
std::optional<QRect> colouredBand(const testing::ScreenPixels& pixels) {
    const QRect& column = pixels.area();
    std::optional<QRect> band;
    for (int y = column.top(); y <= column.bottom(); ++y) {
        int left = column.right() + 1;
        int right = column.left() - 1;
        int count = 0;
        for (int x = column.left(); x <= column.right(); ++x) {
            if (coloured(pixels.at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                ++count;
            }
        }
        if (count < column.width() / 2) {
            if (band) {
                break;
            }
            continue;
        }
        const QRect row(left, y, right - left + 1, 1);
        band = band ? band->united(row) : row;
    }
    return band;
}

// The picture in the panel's camera card: a band as high as most of the card whose left half
// is mostly one of the camera's colours and whose right half mostly the other.
std::optional<CameraPicture> cameraPicture(const QRect& panel) {
    const testing::ScreenPixels pixels = testing::ScreenPixels::grab(
        QRect(panel.left() + kCameraCardFromLeft, panel.top(), kCameraCardWidth, panel.height()));
    const std::optional<QRect> band = colouredBand(pixels);
    if (!band || band->height() < kCameraCardHeight / 2) {
        return std::nullopt;
    }
    const int middle = band->left() + band->width() / 2;
    const QRect left(band->left(), band->top(), middle - band->left(), band->height());
    const QRect right(middle, band->top(), band->right() + 1 - middle, band->height());
    constexpr double mostly = 0.7;
    if (share(pixels, left, Hue::red) >= mostly && share(pixels, right, Hue::blue) >= mostly) {
        return CameraPicture{*band, false};
    }
    if (share(pixels, left, Hue::blue) >= mostly && share(pixels, right, Hue::red) >= mostly) {
        return CameraPicture{*band, true};
    }
    return std::nullopt;
}

// What a command of the harness lists as a JSON array; none when it fails.
std::optional<QJsonArray> listed(const testing::PipeWireHarness& harness,
                                 const std::vector<std::string>& command) {
    const ProcessResult result = harness.run(command);
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.standardOutput));
    if (result.exitStatus != 0 || !document.isArray()) {
        return std::nullopt;
    }
    return document.array();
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
        startDevices();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        bus = std::make_unique<testing::SessionBusHarness>();
        probe = std::make_unique<testing::XDisplayProbe>();
        storePreferences();
        if (startsTray()) {
            startTray();
        }
    }

    // Each harness puts back the environment it found, so they end in the reverse order of
    // their start.
    void TearDown() override {
        velvane.reset();
        clients.clear();
        tray.reset();
        microphone.reset();
        camera.reset();
        probe.reset();
        bus.reset();
        pipeWire.reset();
        display.reset();
    }

    // Runs between the X display and the session bus.
    virtual void startDevices() {}
    virtual bool detectsSharing() const { return false; }
    virtual AutoDetectMode detectionMode() const { return AutoDetectMode::activateAndNotify; }
    virtual bool startsTray() const { return true; }
    virtual bool onboarded() const { return true; }

    // Two private applications and one that the user keeps minimized.
    void storePreferences() {
        XdgDefaultsDatabase defaults = XdgDefaultsDatabase::forCurrentUser();
        PreferencesStore store(defaults);
        Preferences preferences;
        preferences.targetApps = {
            {"VelvaneTerm", "Term"}, {"XLogo", "Logo"}, {"VelvaneNotes", "Notes"}};
        preferences.hasOnboarded = onboarded();
        preferences.autoDetectEnabled = detectsSharing();
        preferences.autoDetectMode = detectionMode();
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
        const auto window = testing::xdotool::waitForManagedWindow(*probe, instance, kPatience);
        EXPECT_TRUE(window.has_value()) << instance << " did not appear";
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

    // Velvane's window of that title, once it is mapped.
    static std::optional<Window> windowTitled(const std::string& title) {
        const std::string found =
            output({path("xdotool"), "search", "--onlyvisible", "--name", "^" + title + "$"});
        if (found.empty()) {
            return std::nullopt;
        }
        return static_cast<Window>(std::stoul(found));
    }

    // The status menu: a window of Velvane's narrower than its other windows and wider than the
    // icon.
    std::optional<QRect> menu() {
        for (Window window : testing::xdotool::visibleWindowsOfClass("^velvane$")) {
            const auto geometry = testing::xdotool::geometry(window);
            if (geometry && geometry->width() > 64 && geometry->width() < 400) {
                return geometry;
            }
        }
        return std::nullopt;
    }

    std::optional<Window> wizardWindow() {
        for (Window window : testing::xdotool::visibleWindowsOfClass("^velvane$")) {
            const auto geometry = testing::xdotool::geometry(window);
            if (geometry && geometry->size() == QSize(kWizardWidth, kWizardHeight)) {
                return window;
            }
        }
        return std::nullopt;
    }

    std::optional<QRect> wizard() {
        const std::optional<Window> window = wizardWindow();
        return window ? testing::xdotool::geometry(*window) : std::nullopt;
    }

    static Preferences storedPreferences() {
        XdgDefaultsDatabase defaults = XdgDefaultsDatabase::forCurrentUser();
        return PreferencesStore(defaults).load();
    }

    static std::string shownWindows() {
        std::string listing;
        for (Window window : testing::xdotool::visibleWindowsOfClass("^velvane$")) {
            const auto geometry = testing::xdotool::geometry(window);
            listing += " " + std::to_string(window) + ":" +
                       (geometry ? std::to_string(geometry->width()) + "x" +
                                       std::to_string(geometry->height())
                                 : std::string("gone"));
        }
        return listing;
    }

    QRect waitForPopover() {
        std::optional<QRect> shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = popover()).has_value(); }, kPatience))
            << "the popover did not open; Velvane "
            << (velvane && velvane->hasExited() ? "has ended" : "runs") << ", its log:\n"
            << contents(display->folder() / "velvane.log") << "its windows:" << shownWindows();
        return shown.value_or(QRect());
    }

    std::string iconPixels() {
        return output({path("xwd"), "-silent", "-id", std::to_string(iconWindow)});
    }

    testing::ScopedEnvironment platform{"QT_QPA_PLATFORM", "xcb"};
    std::unique_ptr<testing::XServerHarness> display;
    std::unique_ptr<testing::PipeWireHarness> pipeWire;
    std::unique_ptr<testing::PipeWireTestCamera> camera;
    std::unique_ptr<testing::PipeWireTestMicrophone> microphone;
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

TEST_F(TrayEndToEndTest, PrivacyModeOutlivesAKilledVelvaneAndRestoreThenBringsItAllBack) {
    // One private application as three processes, one of them minimized by the user.
    const auto terminal = [](const std::string& name) {
        return std::vector<std::string>{path("xterm"), "-name", name, "-class", "VelvaneTerm"};
    };
    const Window one = startClient(terminal("termone"), "termone");
    const Window two = startClient(terminal("termtwo"), "termtwo");
    const Window kept = startClient(terminal("termkept"), "termkept");
    probe->iconify(kept);
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(kept); }, kPatience));

    startVelvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience));
    const std::string openIcon = iconPixels();
    testing::xdotool::clickAt(icon->center());
    QRect panel = waitForPopover();
    testing::xdotool::clickAt(
        QPoint(panel.left() + kFixEverythingFromLeft, panel.bottom() - kButtonRowFromBottom));
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(one) && probe->isIconic(two); }, kPatience))
        << "Fix Everything left a terminal on screen";

    // The icon changes once privacy mode's record is written.
    ASSERT_TRUE(waitUntil([&] { return iconPixels() != openIcon; }, kPatience));
    ::kill(velvane->pid(), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return velvane->hasExited(); }, kPatience));
    EXPECT_TRUE(probe->isIconic(one) && probe->isIconic(two)) << "nothing was undone";
    startVelvane();
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience));
    EXPECT_TRUE(waitUntil([&] { return iconPixels() != openIcon; }, kPatience))
        << "the new start shows privacy mode on; the record: "
        << contents(std::filesystem::path(std::getenv("XDG_STATE_HOME")) /
                    "velvane/privacy-mode.v1");

    testing::xdotool::clickAt(icon->center());
    panel = waitForPopover();
    testing::xdotool::clickAt(
        QPoint(panel.left() + kRestoreFromLeft, panel.bottom() - kButtonRowFromBottom));
    EXPECT_TRUE(
        waitUntil([&] { return !probe->isIconic(one) && !probe->isIconic(two); }, kPatience))
        << "Restore after the new start showed what privacy mode hid";
    EXPECT_TRUE(probe->isIconic(kept)) << "what the user had minimized stays minimized";
    EXPECT_TRUE(waitUntil([&] { return iconPixels() == openIcon; }, kPatience));
}

TEST_F(TrayEndToEndTest, TheShortcutAndTheCommandLineToggleTheRunningVelvane) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience));

    // Releasing Control, Alt, Super and H, wherever the focus is.
    testing::xdotool::pressKey("ctrl+alt+super+h");
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience))
        << "the shortcut turned privacy mode on";
    testing::xdotool::pressKey("ctrl+alt+super+h");
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(term); }, kPatience)) << "and off again";

    PosixProcessRunner runner(kPatience);
    EXPECT_EQ(runner.run(VELVANE_EXECUTABLE, {"--toggle-privacy"}).exitStatus, 0);
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience))
        << "--toggle-privacy asked the running Velvane";
    EXPECT_EQ(runner.run(VELVANE_EXECUTABLE, {"--toggle-privacy"}).exitStatus, 0);
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(term); }, kPatience));
    EXPECT_FALSE(velvane->hasExited());
}

TEST_F(TrayEndToEndTest, TheCommandLineToggleStartsVelvaneWhenNoneRuns) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    velvane = std::make_unique<ChildProcess>(
        std::vector<std::string>{VELVANE_EXECUTABLE, "--toggle-privacy"},
        ChildProcess::Options{.log = display->folder() / "velvane.log"});
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience))
        << "the new Velvane toggled privacy mode on";
    EXPECT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience))
        << "and keeps running in the tray";
    EXPECT_FALSE(velvane->hasExited());
}

// SIGTERM, as a session manager or systemd sends at logout, and SIGINT, the terminal's interrupt
// key.
struct EndingSignalCase {
    std::string name;
    int signalNumber;
};

class TrayEndToEndSignalTest : public TrayEndToEndTest,
                               public ::testing::WithParamInterface<EndingSignalCase> {
  protected:
    void startVelvaneToggling() {
        velvane = std::make_unique<ChildProcess>(
            std::vector<std::string>{VELVANE_EXECUTABLE, "--toggle-privacy"},
            ChildProcess::Options{.log = display->folder() / "velvane.log"});
    }

    static std::optional<PrivacyModeRecord> storedRecord() {
        const XdgDefaultsDatabase state(XdgDirectories::stateHome() / "velvane");
        const auto document = state.data(kPrivacyModeRecordKey);
        return document ? PrivacyModeRecordCodec::decode(*document) : std::nullopt;
    }

    static std::string describe(std::optional<int> waitStatus) {
        if (!waitStatus) {
            return "not reaped";
        }
        if (WIFSIGNALED(*waitStatus)) {
            return std::string("ended by signal ") + ::strsignal(WTERMSIG(*waitStatus));
        }
        return "exit status " + std::to_string(WEXITSTATUS(*waitStatus));
    }
};

TEST_P(TrayEndToEndSignalTest, TheSignalEndsVelvaneCleanlyAndPrivacyModeStaysForTheNextStart) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvaneToggling();
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience));
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience));
    std::optional<PrivacyModeRecord> record;
    ASSERT_TRUE(
        waitUntil([&] { return (record = storedRecord()).has_value() && record->engine.isActive; },
                  kPatience));

    ASSERT_EQ(::kill(velvane->pid(), GetParam().signalNumber), 0);

    ASSERT_TRUE(waitUntil([&] { return velvane->hasExited(); }, kPatience));
    const std::optional<int> status = velvane->waitStatus();
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << describe(status) << "; its log:\n"
        << contents(display->folder() / "velvane.log");
    EXPECT_TRUE(probe->isIconic(term)) << "nothing was undone on the way out";
    EXPECT_EQ(storedRecord(), record) << "privacy mode's record is kept as it was";

    // The next start takes privacy mode over, so that its toggle turns it off.
    startVelvaneToggling();
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(term); }, kPatience))
        << "the new start restored what the ended one hid";
}

INSTANTIATE_TEST_SUITE_P(Signals, TrayEndToEndSignalTest,
                         ::testing::Values(EndingSignalCase{"Terminate", SIGTERM},
                                           EndingSignalCase{"Interrupt", SIGINT}),
                         testing::CaseName());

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

// As in a Wayland session, whose XWayland knows the pointer only over its own windows.
// A Velvane whose GUI thread does not answer (here: stopped) keeps the session: a second start
// waits for it, says that it does not answer and ends, instead of running as a twin.
TEST_F(TrayEndToEndTest, AStartBesideAVelvaneThatDoesNotAnswerSaysSoAndEnds) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience));

    ::kill(velvane->pid(), SIGSTOP);
    PosixProcessRunner runner(std::chrono::seconds(60));
    const ProcessResult second = runner.run(VELVANE_EXECUTABLE, {"--toggle-privacy"});
    ::kill(velvane->pid(), SIGCONT);
    EXPECT_FALSE(second.timedOut);
    EXPECT_NE(second.exitStatus, std::optional<int>(0));
    EXPECT_NE(second.standardError.find("no responde"), std::string::npos) << second.standardError;
    EXPECT_FALSE(probe->isIconic(term)) << "nothing acted on the windows meanwhile";

    EXPECT_EQ(
        PosixProcessRunner(kPatience).run(VELVANE_EXECUTABLE, {"--toggle-privacy"}).exitStatus, 0)
        << "the running Velvane, answering again, takes the next start";
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience));
    EXPECT_FALSE(velvane->hasExited());
}

TEST_F(TrayEndToEndTest, WithoutThePointerThePopoverOpensByThePanelAndClosesWhenFocusLeaves) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    {
        testing::ScopedEnvironment session{"XDG_SESSION_TYPE", "wayland"};
        startVelvane();
    }
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience));
    testing::xdotool::clickAt(icon->center());
    const QRect panel = waitForPopover();
    const QSize screen = testing::xdotool::displaySize();
    EXPECT_EQ(panel.right(), screen.width() - 1) << "at the right end of the top panel";
    EXPECT_LE(panel.top(), icon->bottom() + 2) << "right under the top panel";

    output({path("xdotool"), "windowactivate", std::to_string(term)});
    EXPECT_TRUE(waitUntil([&] { return !popover().has_value(); }, kPatience))
        << "another application took the focus";
    EXPECT_FALSE(velvane->hasExited());
}

TEST_F(TrayEndToEndTest, TheMenusSettingsOpenTheWindowWhoseSwitchesAndRecorderActAtOnce) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience));

    // The menu: the version, Open, Settings, Quit; once it shows, the keyboard reaches Settings.
    ASSERT_TRUE(waitUntil(
        [&] {
            testing::xdotool::movePointer(icon->center() + QPoint(0, 4));
            testing::xdotool::movePointer(icon->center());
            output({path("xdotool"), "click", "3"});
            return waitUntil([&] { return menu().has_value(); }, std::chrono::seconds(2));
        },
        kPatience))
        << "a right click on the icon opened the menu";
    testing::xdotool::pressKey("Down");
    testing::xdotool::pressKey("Down");
    testing::xdotool::pressKey("Return");
    std::optional<Window> settings;
    ASSERT_TRUE(waitUntil(
        [&] { return (settings = windowTitled("Velvane — Settings")).has_value(); }, kPatience))
        << "the menu's Settings opened the window titled \"Velvane — Settings\"";
    std::optional<QRect> window;
    ASSERT_TRUE(waitUntil(
        [&] { return (window = testing::xdotool::geometry(*settings)).has_value(); }, kPatience));
    EXPECT_EQ(window->size(), QSize(440, 430));
    // xdotool counts the window manager's frame twice in a framed window's position; a click
    // relative to the window itself does not.
    const auto clickInSettings = [&](QPoint point) {
        output({path("xdotool"), "mousemove", "--window", std::to_string(*settings),
                std::to_string(point.x()), std::to_string(point.y()), "click", "1"});
    };
    ASSERT_TRUE(storedPreferences().showEmbarrassmentScore);
    clickInSettings(QPoint(kSettingsSwitchFromLeft, kShowScoreSwitchFromTop));
    EXPECT_TRUE(waitUntil([] { return !storedPreferences().showEmbarrassmentScore; }, kPatience))
        << "the switch changed the stored preferences at once";

    const std::filesystem::path autostart = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) /
                                            "autostart/app.velvane.Velvane.desktop";
    clickInSettings(QPoint(kSettingsSwitchFromLeft, kLaunchAtLoginSwitchFromTop));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(autostart); }, kPatience))
        << "launch at login wrote the autostart entry";
    EXPECT_NE(contents(autostart).find(std::string("Exec=") + VELVANE_EXECUTABLE),
              std::string::npos)
        << contents(autostart);
    EXPECT_TRUE(storedPreferences().launchAtLogin);
    clickInSettings(QPoint(kSettingsSwitchFromLeft, kLaunchAtLoginSwitchFromTop));
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(autostart); }, kPatience))
        << "turning it off deleted the entry";

    // A new combination, recorded in the window, toggles privacy mode wherever the focus is.
    clickInSettings(kShortcutRecorderFromCorner);
    testing::xdotool::pressKey("ctrl+alt+super+p");
    EXPECT_TRUE(waitUntil(
        [] {
            return contents(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) /
                            "velvane/shortcuts.json")
                       .find("\"p\"") != std::string::npos;
        },
        kPatience))
        << "the recorder stored the combination";
    testing::xdotool::pressKey("ctrl+alt+super+p");
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience))
        << "the recorded shortcut turned privacy mode on";
    testing::xdotool::pressKey("ctrl+alt+super+h");
    testing::xdotool::pressKey("ctrl+alt+super+p");
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(term); }, kPatience))
        << "and off again, the old combination doing nothing";
}

// A first start: the preferences say that onboarding is not done.
class TrayEndToEndFirstStartTest : public TrayEndToEndTest {
  protected:
    bool onboarded() const override { return false; }
};

TEST_F(TrayEndToEndFirstStartTest, TheFirstClickOpensTheWizardWhichTheKeyboardWalksToThePanel) {
    startVelvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience));
    testing::xdotool::clickAt(icon->center());
    std::optional<QRect> shown;
    ASSERT_TRUE(waitUntil([&] { return (shown = wizard()).has_value(); }, kPatience))
        << "the first click opened the wizard";
    EXPECT_FALSE(popover().has_value()) << "and not the popover";
    const QSize screen = testing::xdotool::displaySize();
    EXPECT_NEAR(shown->center().x(), screen.width() / 2, 2) << "the wizard is centred";

    // Welcome, compatibility, Desktop (Allow, Continue), microphone and camera (the same), and
    // the summary's Start: each step's button from the keyboard, until the wizard closes. A key is
    // pressed only while the wizard shows, so that none reaches the popover that then opens.
    const bool walked = waitUntil(
        [&] {
            if (wizard().has_value() && !popover().has_value()) {
                testing::xdotool::pressKey("Tab");
                testing::xdotool::pressKey("Return");
            }
            return waitUntil([&] { return !wizard().has_value(); }, std::chrono::milliseconds(700));
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(walked) << "the wizard did not finish from the keyboard";
    EXPECT_TRUE(storedPreferences().hasOnboarded);
    waitForPopover();

    testing::xdotool::pressKey("Escape");
    ASSERT_TRUE(waitUntil([&] { return !popover().has_value(); }, kPatience));
    testing::xdotool::movePointer(QPoint(640, 400));
    testing::xdotool::clickAt(icon->center());
    waitForPopover();
    EXPECT_FALSE(wizard().has_value()) << "the next click opens the panel";
}

TEST_F(TrayEndToEndFirstStartTest, AWizardClosedHalfwayOpensAgainOnTheNextClick) {
    startVelvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience));
    testing::xdotool::clickAt(icon->center());
    ASSERT_TRUE(waitUntil([&] { return wizard().has_value(); }, kPatience));
    testing::xdotool::pressKey("Tab");
    testing::xdotool::pressKey("Return");
    // The close button, as a taskbar presses it: the window manager asks the wizard to close.
    const std::optional<Window> shown = wizardWindow();
    ASSERT_TRUE(shown.has_value());
    probe->close(*shown);
    ASSERT_TRUE(waitUntil([&] { return !wizard().has_value(); }, kPatience))
        << "the window manager closed the wizard";
    EXPECT_FALSE(storedPreferences().hasOnboarded) << "closing is not finishing";

    testing::xdotool::movePointer(QPoint(640, 400));
    testing::xdotool::clickAt(icon->center());
    EXPECT_TRUE(waitUntil([&] { return wizard().has_value(); }, kPatience))
        << "the next click opened the wizard again; Velvane's windows:" << shownWindows();
    EXPECT_FALSE(popover().has_value());
    EXPECT_FALSE(velvane->hasExited());
}

// Without a tray host, as on a stock GNOME without its AppIndicator extension, Velvane still
// runs, and starting it again opens the popover of the one that runs.
class TrayEndToEndWithoutTrayTest : public TrayEndToEndTest {
  protected:
    bool startsTray() const override { return false; }

    static bool velvaneOnTheBus() {
        return output({path("dbus-send"), "--session", "--print-reply",
                       "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus.NameHasOwner", "string:app.velvane.Velvane"})
                   .find("boolean true") != std::string::npos;
    }
};

TEST_F(TrayEndToEndWithoutTrayTest, StartingVelvaneAgainOpensThePopoverOfTheRunningOne) {
    startVelvane();
    ASSERT_TRUE(waitUntil(velvaneOnTheBus, kPatience)) << "Velvane did not take its bus name";
    EXPECT_FALSE(popover().has_value());

    PosixProcessRunner runner(kPatience);
    EXPECT_EQ(runner.run(VELVANE_EXECUTABLE, {}).exitStatus, 0) << "the second start handed over";
    waitForPopover();
    EXPECT_FALSE(velvane->hasExited());
    testing::xdotool::pressKey("Escape");
    EXPECT_TRUE(waitUntil([&] { return !popover().has_value(); }, kPatience));
}

// With PipeWire, the test camera (a red left half and a blue right half) and a microphone that
// hears a sine. PipeWire starts before the fixture's session bus: its harness brings a bus and
// private folders of its own, which the fixture's then cover, so that Velvane finds the stored
// preferences and the fixture's bus and only XDG_RUNTIME_DIR and PULSE_SERVER lead to PipeWire.
// The preferences keep the camera preview and the microphone check on.
class TrayEndToEndDevicesTest : public TrayEndToEndTest {
  protected:
    void startDevices() override {
        if (const auto missing = testing::PipeWireHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_CAMERA_TEST_PACKAGES)";
        }
        if (!testing::PipeWireTestCamera::pipeWirePluginInstalled()) {
            GTEST_SKIP() << "gstreamer1.0-pipewire is not installed (see VELVANE_CAMERA_PACKAGES)";
        }
        pipeWire = std::make_unique<testing::PipeWireHarness>();
        camera = testing::PipeWireTestCamera::program(*pipeWire, VELVANE_TEST_CAMERA_PATH,
                                                      kCameraNode, "Velvane End To End Camera");
        microphone =
            std::make_unique<testing::PipeWireTestMicrophone>(*pipeWire, kMicrophone, 1, 48000);
        microphone->speak(0.5f);
        ASSERT_TRUE(microphone->makeDefault()) << pipeWire->logs();
    }

    // The camera node's state as PipeWire reports it: "running" while a stream takes its
    // frames, "idle" and later "suspended" once none does; empty when the node is not there
    // or PipeWire could not be asked.
    std::string cameraNodeState() {
        for (const QJsonValue object : listed(*pipeWire, {"pw-dump"}).value_or(QJsonArray())) {
            const QJsonObject info = object[QStringLiteral("info")].toObject();
            if (object[QStringLiteral("type")] == QStringLiteral("PipeWire:Interface:Node") &&
                info[QStringLiteral("props")][QStringLiteral("node.name")] ==
                    QLatin1String(kCameraNode)) {
                return info[QStringLiteral("state")].toString().toStdString();
            }
        }
        return {};
    }

    bool cameraRests() {
        const std::string state = cameraNodeState();
        return state == "idle" || state == "suspended";
    }

    // Whether Velvane records from the test microphone: a capture stream of its process on the
    // sound server that reads that source. None when the server could not be asked.
    std::optional<bool> velvaneRecords() {
        const auto sources = listed(*pipeWire, {"pactl", "-f", "json", "list", "sources"});
        const auto streams = listed(*pipeWire, {"pactl", "-f", "json", "list", "source-outputs"});
        if (!sources || !streams) {
            return std::nullopt;
        }
        std::optional<int> source;
        for (const QJsonValue candidate : *sources) {
            if (candidate[QStringLiteral("name")] == QLatin1String(kMicrophone)) {
                source = candidate[QStringLiteral("index")].toInt();
            }
        }
        const QString velvaneProcess = QString::number(velvane->pid());
        return source && std::any_of(streams->begin(), streams->end(), [&](QJsonValue stream) {
                   return stream[QStringLiteral("source")].toInt() == *source &&
                          stream[QStringLiteral("properties")]
                                [QStringLiteral("application.process.id")] == velvaneProcess;
               });
    }

    std::string velvaneLog() const {
        std::ifstream in(display->folder() / "velvane.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::optional<CameraPicture> waitForPicture(const QRect& panel, bool mirrored) {
        std::optional<CameraPicture> shown;
        EXPECT_TRUE(waitUntil(
            [&] {
                shown = cameraPicture(panel);
                return shown && shown->mirrored == mirrored;
            },
            kPatience))
            << "the camera card showed no " << (mirrored ? "mirrored" : "unmirrored")
            << " picture; the camera node is " << cameraNodeState() << "\n--- velvane.log\n"
            << velvaneLog() << pipeWire->logs();
        return shown && shown->mirrored == mirrored ? shown : std::nullopt;
    }

    QRect openPopover() {
        std::optional<QRect> icon;
        EXPECT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience))
            << "the icon did not reach the tray";
        testing::xdotool::clickAt(icon.value_or(QRect()).center());
        return waitForPopover();
    }

    void closePopover(const QRect& panel) {
        // A click gives the panel the keyboard.
        testing::xdotool::clickAt(QPoint(panel.center().x(), panel.top() + 20));
        testing::xdotool::pressKey("Escape");
        ASSERT_TRUE(waitUntil([&] { return !popover().has_value(); }, kPatience))
            << "Escape closed the popover";
    }
};

TEST_F(TrayEndToEndDevicesTest, TheCameraCardShowsTheLivePictureThatTheMirrorButtonFlips) {
    startVelvane();
    const QRect panel = openPopover();
    const auto asFilmed = waitForPicture(panel, false);
    ASSERT_TRUE(asFilmed.has_value()) << "the preview starts unmirrored, as the camera films";
    EXPECT_NEAR(asFilmed->area.width(), kCameraCardWidth, 2) << "the picture fills the card";
    EXPECT_NEAR(asFilmed->area.height(), kCameraCardHeight, 2) << "the picture fills the card";

    testing::xdotool::clickAt(QPoint(asFilmed->area.right() - kMirrorButtonFromCorner,
                                     asFilmed->area.top() + kMirrorButtonFromCorner));
    const auto mirrored = waitForPicture(panel, true);
    ASSERT_TRUE(mirrored.has_value()) << "the mirror button flips the picture";
    EXPECT_EQ(mirrored->area, asFilmed->area) << "about the card's vertical centre line";

    closePopover(panel);
    const QRect reopened = openPopover();
    EXPECT_TRUE(waitForPicture(reopened, true).has_value())
        << "the picture stays mirrored for the next popover";
}

TEST_F(TrayEndToEndDevicesTest, TheCameraAndTheMicrophoneRunOnlyWhileThePopoverIsOpen) {
    startVelvane();
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience));
    EXPECT_TRUE(cameraRests()) << "the camera rests until the popover opens";
    EXPECT_EQ(velvaneRecords(), false) << "the microphone rests until the popover opens";

    QRect panel = openPopover();
    EXPECT_TRUE(waitUntil([&] { return cameraNodeState() == "running"; }, kPatience))
        << "opening the popover starts the camera";
    EXPECT_TRUE(waitUntil([&] { return velvaneRecords() == true; }, kPatience))
        << "opening the popover starts the microphone check";
    EXPECT_TRUE(waitForPicture(panel, false).has_value());

    closePopover(panel);
    EXPECT_TRUE(waitUntil([&] { return cameraRests(); }, kPatience))
        << "closing the popover stops the camera; its node is " << cameraNodeState();
    EXPECT_TRUE(waitUntil([&] { return velvaneRecords() == false; }, kPatience))
        << "closing the popover stops the microphone check";

    panel = openPopover();
    EXPECT_TRUE(waitForPicture(panel, false).has_value()) << "reopening shows the picture again";
    EXPECT_EQ(cameraNodeState(), "running");
    EXPECT_TRUE(waitUntil([&] { return velvaneRecords() == true; }, kPatience))
        << "reopening starts the microphone check again";
}

// With automatic detection on, PipeWire where a screen cast can start, and dunst showing the
// notices.
class TrayEndToEndShareTest : public TrayEndToEndDevicesTest {
  protected:
    void SetUp() override {
        if (!testing::DunstHarness::available()) {
            GTEST_SKIP() << "dunst is not installed (see VELVANE_NOTIFICATION_TEST_PACKAGES)";
        }
        TrayEndToEndDevicesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        dunst = std::make_unique<testing::DunstHarness>(bus->address());
    }

    void TearDown() override {
        dunst.reset();
        TrayEndToEndDevicesTest::TearDown();
    }

    bool detectsSharing() const override { return true; }

    std::unique_ptr<testing::PipeWireTestNode> startScreenCast() {
        return testing::PipeWireTestNode::inServer(
            *pipeWire, "adapter", "velvane-e2e-cast",
            "factory.name=videotestsrc library.name=videotestsrc/libspa-videotestsrc "
            "media.class=Video/Source media.name=meta-screen-cast-src");
    }

    // The first notice dunst showed with this summary.
    std::optional<testing::DunstNotice> shownNotice(const std::string& summary) {
        for (const testing::DunstNotice& notice : dunst->shown()) {
            if (notice.summary == summary) {
                return notice;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<testing::DunstHarness> dunst;
};

TEST_F(TrayEndToEndShareTest, AScreenCastHidesThePrivateAppsUntilItEnds) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience));
    EXPECT_FALSE(probe->isIconic(term));

    auto cast = startScreenCast();
    EXPECT_TRUE(waitUntil([&] { return probe->isIconic(term); }, kPatience))
        << "the screen cast turned privacy mode on";
    std::optional<testing::DunstNotice> notice;
    EXPECT_TRUE(waitUntil([&] { return (notice = shownNotice("Privacy mode on")).has_value(); },
                          kPatience));
    EXPECT_EQ(notice.value_or(testing::DunstNotice{}).body, "Detected possible screen sharing.");
    EXPECT_EQ(notice.value_or(testing::DunstNotice{}).appName, "Velvane");
    cast->remove();
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(term); }, kPatience))
        << "its end turned off what it had turned on";
}

TEST_F(TrayEndToEndShareTest, UndoInTheNoticeShowsTheAppsAgainWhileTheCastGoesOn) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience));
    auto cast = startScreenCast();
    std::optional<testing::DunstNotice> notice;
    ASSERT_TRUE(waitUntil([&] { return (notice = shownNotice("Privacy mode on")).has_value(); },
                          kPatience));
    ASSERT_TRUE(probe->isIconic(term));

    dunst->pickFromContextMenu(notice->id, "VELVANE_UNDO");
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(term); }, kPatience))
        << "Undo restored what the detection hid";
}

class TrayEndToEndPromptOnlyTest : public TrayEndToEndShareTest {
  protected:
    AutoDetectMode detectionMode() const override { return AutoDetectMode::promptOnly; }
};

TEST_F(TrayEndToEndPromptOnlyTest, AScreenCastOnlyReminds) {
    const Window term = startClient({path("xterm"), "-class", "VelvaneTerm"}, "xterm");
    startVelvane();
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, kPatience));
    auto cast = startScreenCast();
    std::optional<testing::DunstNotice> notice;
    EXPECT_TRUE(
        waitUntil([&] { return (notice = shownNotice("Going to share your screen?")).has_value(); },
                  kPatience));
    EXPECT_EQ(notice.value_or(testing::DunstNotice{}).body,
              "Press your shortcut to turn on privacy mode.");
    EXPECT_FALSE(probe->isIconic(term));
    EXPECT_FALSE(shownNotice("Privacy mode on").has_value());
}

// ---- The icon on a dark and on a light tray

double relativeLuminance(testing::ScreenPixels::Color color) {
    const auto linear = [](std::uint8_t channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrastRatio(testing::ScreenPixels::Color first, testing::ScreenPixels::Color second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Where the "open" picture, drawn at the icon's size as a tray draws it, is opaque.
std::vector<QPoint> symbolPoints(QSize size) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QIcon(QStringLiteral(VELVANE_STATUS_IMAGES "/open.svg"))
        .paint(&painter, picture.rect(), Qt::AlignCenter);
    painter.end();
    std::vector<QPoint> points;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 255) {
                points.emplace_back(x, y);
            }
        }
    }
    return points;
}

// The mean colour of the icon's pixels where its symbol is.
testing::ScreenPixels::Color symbolColor(const QRect& icon) {
    const testing::ScreenPixels pixels = testing::ScreenPixels::grab(icon);
    const std::vector<QPoint> points = symbolPoints(icon.size());
    double red = 0;
    double green = 0;
    double blue = 0;
    for (const QPoint& point : points) {
        const auto color = pixels.at(icon.x() + point.x(), icon.y() + point.y());
        red += color.red;
        green += color.green;
        blue += color.blue;
    }
    const double count = std::max<double>(1, static_cast<double>(points.size()));
    return {static_cast<std::uint8_t>(std::lround(red / count)),
            static_cast<std::uint8_t>(std::lround(green / count)),
            static_cast<std::uint8_t>(std::lround(blue / count))};
}

struct TrayShade {
    std::string name;
    std::string tint;
};

void PrintTo(const TrayShade& shade, std::ostream* out) {
    *out << shade.name << " tray " << shade.tint;
}

// A tray as wide as a few icons, painted in one colour, so that its background shows beside
// Velvane's icon.
class TrayIconContrastTest : public TrayEndToEndTest,
                             public ::testing::WithParamInterface<TrayShade> {
  protected:
    bool startsTray() const override { return false; }

    void startTintedTray() {
        tray = std::make_unique<ChildProcess>(
            std::vector<std::string>{path("trayer"), "--edge", "top", "--align", "right",
                                     "--widthtype", "pixel", "--width", "96", "--height", "24",
                                     "--transparent", "true", "--alpha", "0", "--tint",
                                     GetParam().tint, "--SetDockType", "true"},
            ChildProcess::Options{.log = display->folder() / "trayer.log"});
        ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, kPatience))
            << "the tray did not come up";
    }

    static std::optional<QRect> panel() {
        const auto windows = testing::xdotool::visibleWindowsOfClass("^panel$");
        return windows.empty() ? std::nullopt : testing::xdotool::geometry(windows.front());
    }

    // The tray's colour at the end of its panel farther from the icon.
    static testing::ScreenPixels::Color trayColor(const QRect& area, const QRect& icon) {
        const int x = icon.center().x() > area.center().x() ? area.left() + 2 : area.right() - 2;
        return testing::ScreenPixels::grab(area).at(x, icon.center().y());
    }
};

TEST_P(TrayIconContrastTest, TheSymbolStandsOutFromTheTray) {
    ASSERT_NO_FATAL_FAILURE(startTintedTray());
    startVelvane();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); }, kPatience))
        << "the icon did not reach the tray";
    const std::optional<QRect> shown = panel();
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(shown->contains(*icon));
    ASSERT_GT(shown->width(), icon->width() + 8) << "the tray shows its background beside the icon";

    const testing::ScreenPixels::Color background = trayColor(*shown, *icon);
    double contrast = 0;
    EXPECT_TRUE(
        waitUntil([&] { return (contrast = contrastRatio(symbolColor(*icon), background)) >= 3.0; },
                  kPatience))
        << "the symbol contrasts with the tray " << contrast << " to 1";
}

INSTANTIATE_TEST_SUITE_P(Trays, TrayIconContrastTest,
                         ::testing::Values(TrayShade{"Dark", "0x202428"},
                                           TrayShade{"Light", "0xf0f0ec"}),
                         testing::CaseName());

}  // namespace
}  // namespace velvane
