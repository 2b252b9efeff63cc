// The application's camera and microphone over a real PipeWire whose sound server
// (pipewire-pulse) is stopped with SIGSTOP, as a hung server is: the server accepts connections
// and never answers. Start-up, opening the panel, every readiness refresh and every panel
// action must leave the GUI thread free, which a watcher measures as the time the GUI thread
// sleeps in the kernel while its event loop does not run.
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>

#include "Velvane/app/AppDelegate.h"
#include "Velvane/devices/camera/CameraPreviewManager.h"
#include "Velvane/devices/microphone/MicrophoneMonitor.h"
#include "Velvane/panel/CameraManagerControl.h"
#include "Velvane/panel/MicrophoneMonitorControl.h"
#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/runtime/QtMainQueue.h"
#include "Velvane/runtime/SystemClock.h"
#include "Velvane/runtime/ThreadSerialQueue.h"
#include "platform/linux/LinuxPlatform.h"
#include "tests/support/fakes/FakeGlobalShortcutService.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/FixedSystemInfo.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/ManualPointerObserver.h"
#include "tests/support/fakes/NoSettingsLinks.h"
#include "tests/support/fakes/RecordingNotificationCenter.h"
#include "tests/support/fakes/RecordingPopover.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/RecordingSettingsWindow.h"
#include "tests/support/fakes/RecordingStatusItem.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/fakes/ScriptedLoginItems.h"
#include "tests/support/fakes/ScriptedSaveDialog.h"
#include "tests/support/fakes/ScriptedScreenWatcher.h"
#include "tests/support/fakes/ScriptedScreens.h"
#include "tests/support/harness/GuiThreadStallWatch.h"
#include "tests/support/harness/PipeWireTestCamera.h"
#include "tests/support/harness/PipeWireTestMicrophone.h"
#include "tests/support/harness/SuitePipeWire.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane {
namespace {

using namespace std::chrono_literals;
using testing::PipeWireTestCamera;

// The limit is inclusive: a wait of exactly 50 ms passes in guiThreadNeverWaited(), a longer one
// fails.
constexpr auto kLongestAllowedWait = 50ms;
// A wait this long is a hang; the server is let go so that the test can report it.
constexpr auto kHang = 3s;
// step() keeps the event loop running this long after its action, so work the action has queued is
// still measured under that step.
constexpr auto kSettle = 300ms;
// The second rectangle leaves out a strip of 30 pixels at the top, hence its height of 1080 - 30 =
// 1050.
const ScreenArea kScreen{QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)};
const StatusItemEvent kLeftClick{StatusItemEvent::Kind::leftMouseUp, false};

// Runs the event loop of the GUI thread for a while, without sleeping outside it.
void runEventLoop(std::chrono::milliseconds length) {
    QEventLoop loop;
    // The timer is only armed here and fires once exec() runs the loop. With the loop as its
    // context, it cannot call quit() on a loop that is gone.
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    loop.exec();
}

// Sends the stop signal to the sound server, and lets it go on on destruction.
class StoppedProcess {
  public:
    // SIGSTOP can be neither caught nor ignored, so the process freezes wherever it is, while its
    // sockets stay open.
    explicit StoppedProcess(pid_t process) : process_(process) { ::kill(process_, SIGSTOP); }
    // A copy would let the server go on at its own destruction, while the first object still
    // counts on it being stopped.
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;
    // The suite's tests share one server, so one left stopped would hang the next test's set-up.
    // SIGCONT does nothing to a process that already runs, which is why the hang handler, a test
    // and this destructor may all send it.
    ~StoppedProcess() { resume(); }
    // Safe from any thread, and more than once.
    void resume() { ::kill(process_, SIGCONT); }

  private:
    pid_t process_;
};

// The order of preparation matters: the test camera and microphone are set up while the server
// still answers, and only then is it stopped, so the application starts against a server that
// already hangs. The application is made by each test rather than in SetUp(), so that its
// construction is measured too.
class SoundServerStoppedTest : public ::testing::Test {
  protected:
    // One PipeWire is started for the whole suite. If the camera's plugin is missing, start() is
    // given the name of the package, and SetUp() asks for the reason to skip before it touches the
    // harness.
    static void SetUpTestSuite() {
        testing::SuitePipeWire::start(PipeWireTestCamera::pipeWirePluginInstalled()
                                          ? std::nullopt
                                          : std::optional<std::string>("gstreamer1.0-pipewire"));
    }

    static void TearDownTestSuite() { testing::SuitePipeWire::stop(); }

    static testing::PipeWireHarness* harness() { return testing::SuitePipeWire::harness(); }

    void SetUp() override {
        if (!testing::SuitePipeWire::skipReason().empty()) {
            // This leaves SetUp() but TearDown() still runs, with watch, stopped and app all null.
            GTEST_SKIP() << testing::SuitePipeWire::skipReason();
        }
        ASSERT_NE(harness(), nullptr) << testing::SuitePipeWire::startError();
        ASSERT_TRUE(harness()->sessionManagerAlive()) << harness()->logs();
        camera = PipeWireTestCamera::program(*harness(), VELVANE_TEST_CAMERA_PATH,
                                             "velvane-program-camera", "Velvane Program Camera");
        microphone = std::make_unique<testing::PipeWireTestMicrophone>(
            *harness(), "velvane_stalled_mic", 1, 48000);
        ASSERT_TRUE(microphone->makeDefault()) << harness()->logs();
        microphone->speak(0.5f);
        // Saved before the application exists, so that it starts with onboarding done and "chat"
        // as its one target app. The same ID is launched in the workspace below, so that hiding
        // the private apps has something to hide.
        Preferences preferences = store.load();
        preferences.hasOnboarded = true;
        preferences.targetApps = {{"chat", "Chat"}};
        store.save(preferences);
        workspace.launch({.bundleID = "chat", .localizedName = "Chat", .processID = 10});
        // Scripted for the MATE desktop that services() names; the two belong together.
        processes.answer({"/usr/bin/gsettings", "get", "org.mate.background", "show-desktop-icons"},
                         "true\n");
        screens.setScreens({kScreen});
        stopped = std::make_unique<StoppedProcess>(harness()->soundServerProcess());
        // The handler keeps a raw pointer to the stopped process, so the watch must not outlive
        // it.
        watch = std::make_unique<testing::GuiThreadStallWatch>(
            kHang, [server = stopped.get()] { server->resume(); });
    }

    void TearDown() override {
        // The watch goes first because its handler points into stopped. The server then runs again
        // before the panel is closed and the application destroyed, so neither has to end against
        // a hung server.
        watch.reset();
        stopped.reset();
        // A test that ended early can leave the panel open; it is closed while the application
        // behind it still lives.
        if (popover.isShown()) {
            popover.close();
        }
        // The application holds references to the fixture's fakes, so it goes while they still
        // exist.
        app.reset();
    }

    // What the application makes at start-up, as its entry point makes it.
    struct Application {
        explicit Application(SoundServerStoppedTest& test)
            : devices(platform.captureDevices()),
              audioInput(platform.audioInput()),
              cameraManager(devices, mainQueue,
                            std::make_unique<ThreadSerialQueue>(
                                QStringLiteral("app.velvane.camera.session"))),
              cameraControl(cameraManager, devices, mainQueue),
              microphoneMonitor(audioInput, mainQueue, test.systemLog,
                                std::make_unique<ThreadSerialQueue>(
                                    QString::fromLatin1(MicrophoneMonitor::audioQueueLabel)),
                                test.folder.path() / MicrophoneMonitor::echoFileName),
              microphoneControl(microphoneMonitor, audioInput),
              delegate(test.services(*this)) {}

        // Members are built in this order, whatever the constructor's list says. The platform
        // comes first because devices and audioInput refer to what it hands out, and the delegate
        // last because services() gives it references to the members above it.
        LinuxPlatform platform;
        QtMainQueue mainQueue;
        SystemClock clock;
        CaptureDevices& devices;
        AudioInput& audioInput;
        CameraPreviewManager cameraManager;
        CameraManagerControl cameraControl;
        MicrophoneMonitor microphoneMonitor;
        MicrophoneMonitorControl microphoneControl;
        AppDelegate delegate;
    };

    // Runs inside Application's constructor, before its delegate exists, so it may use only the
    // members declared ahead of that one. Capture, main queue and clock are the application's own;
    // the surroundings, such as status item, popover and screens, are the fixture's fakes.
    AppServices services(Application& application) {
        return AppServices{
            .workspace = workspace,
            .defaults = defaults,
            .desktop = {processes, DesktopEnvironment::mate, desktopState, "/nonexistent/Desktop"},
            .mainQueue = application.mainQueue,
            .clock = application.clock,
            .settingsLinks = settingsLinks,
            .statusItem = statusItem,
            .popover = popover,
            .pointerObserver = pointer,
            .screens = screens,
            .saveDialog = saveDialog,
            .camera = application.cameraControl,
            .microphone = application.microphoneControl,
            .compatibility = {systemInfo, workspace,
                              [&application] {
                                  // Both device checks are functions, so nothing is asked of the
                                  // devices while the services are being put together.
                                  return !application.devices.discoverDevices().empty();
                              },
                              [&application] { return application.platform.hasMicrophone(); }},
            .makeWizardWindow = [](OnboardingViewModel&) -> std::unique_ptr<WizardWindow> {
                return nullptr;
            },
            .statusImageFolder = QStringLiteral(":/velvane/status"),
            .version = QStringLiteral("1.0"),
            .terminate = [] {},
            .notificationCenter = &notificationCenter,
            .notificationsEnabled = true,
            .screenWatcherQuery = &screenWatcher,
            .shortcuts = &shortcuts,
            .log = &systemLog,
            .makeSettingsWindow =
                [this](SettingsModel&) {
                    return std::make_unique<testing::RecordingSettingsWindow>(log);
                },
            .loginItems = &loginItems,
        };
    }

    // Takes one step on the GUI thread and lets its consequences run.
    void step(const std::string& name, const std::function<void()>& action) {
        // The name is set before the action, so a wait in the action or in the event loop after it
        // is reported under this step.
        watch->step(name);
        action();
        runEventLoop(kSettle);
    }

    // Dereferences what the popover holds, so the panel must have been opened before.
    ReadinessPanelModel& panel() { return *popover.panel(); }

    ::testing::AssertionResult guiThreadNeverWaited() {
        // Covers the steps taken so far, so one call at the end of a test judges them all and
        // names the worst.
        const testing::GuiThreadStallWatch::Wait longest = watch->longestWait();
        if (longest.length > kLongestAllowedWait) {
            return ::testing::AssertionFailure()
                   << "the GUI thread waited " << longest.length.count() << " ms in \""
                   << longest.step << "\"";
        }
        return ::testing::AssertionSuccess();
    }

    testing::TemporaryDirectory folder;
    // Declared ahead of popover, which is built from it. Settings windows made through services()
    // write to the same list.
    std::vector<std::string> log;
    testing::InMemoryDefaultsDatabase defaults;
    // Writes into the same database that services() hands to the application, which is how the
    // preferences saved in SetUp() reach it.
    PreferencesStore store{defaults};
    testing::InMemoryDefaultsDatabase desktopState;
    testing::FakeWorkspace workspace;
    testing::RecordingProcessRunner processes;
    testing::NoSettingsLinks settingsLinks;
    testing::RecordingStatusItem statusItem;
    testing::RecordingPopover popover{log};
    testing::ManualPointerObserver pointer;
    testing::ScriptedScreens screens;
    testing::ScriptedSaveDialog saveDialog;
    testing::RecordingNotificationCenter notificationCenter;
    testing::ScriptedScreenWatcher screenWatcher;
    testing::FakeGlobalShortcutService shortcuts;
    testing::RecordingSystemLog systemLog;
    testing::ScriptedLoginItems loginItems;
    testing::FixedSystemInfo systemInfo{14};
    std::unique_ptr<PipeWireTestCamera> camera;
    std::unique_ptr<testing::PipeWireTestMicrophone> microphone;
    std::unique_ptr<StoppedProcess> stopped;
    std::unique_ptr<testing::GuiThreadStallWatch> watch;
    std::unique_ptr<Application> app;
};

TEST_F(SoundServerStoppedTest, StartUpOpeningRefreshesAndEveryPanelActionKeepTheGuiThreadFree) {
    step("start-up", [&] {
        // Construction belongs to the measured step, since the platform and its capture objects
        // are made here.
        app = std::make_unique<Application>(*this);
        app->delegate.applicationDidFinishLaunching();
    });
    step("opening the panel", [&] { statusItem.click(kLeftClick); });
    // The later steps dereference the panel, so the test cannot go on without it.
    ASSERT_TRUE(popover.isShown());
    // The action's second is followed by step()'s own 300 ms, so the camera has 1.3 s in all.
    step("the camera's first frames", [] { runEventLoop(1s); });
    step("a readiness refresh", [&] { app->delegate.coordinator().refresh(); });
    step("the camera list", [&] { panel().availableCameras(); });
    // The ID is the name under which SetUp() created the test camera.
    step("choosing the camera",
         [&] { panel().selectCamera(QStringLiteral("velvane-program-camera")); });
    step("taking a photo", [&] { panel().takePhoto(); });
    step("the echo test", [&] { panel().startEcho(); });
    step("mirroring", [&] { panel().toggleMirror(); });
    step("discarding the photo", [&] { panel().discardPhoto(); });
    step("hiding the private apps", [&] { panel().hidePrivateApps(); });
    step("fix everything", [&] { panel().fixEverything(); });
    step("restore", [&] { panel().restore(); });
    step("the desktop icons", [&] { panel().toggleDesktop(); });
    step("settings", [&] { panel().openSettings(); });
    step("closing the panel", [&] { popover.close(); });
    step("opening it again", [&] { statusItem.click(kLeftClick); });
    step("closing it again", [&] { popover.close(); });
    step("the wizard's compatibility check", [&] {
        // Asking ahead and reading the answer happen in one action, with no event loop between
        // them. The stopped server cannot have replied, so the answer has to be false, and it has
        // to come without a wait.
        app->platform.askForMicrophonesAhead();
        EXPECT_FALSE(app->platform.hasMicrophone()) << "no answer from a server that hangs";
    });
    EXPECT_TRUE(guiThreadNeverWaited());
}

// Once the server answers again, the panel that opened while it hung shows the camera and the
// microphone.
TEST_F(SoundServerStoppedTest, CameraAndMicrophoneWorkOnceTheServerAnswersAgain) {
    step("start-up", [&] {
        app = std::make_unique<Application>(*this);
        app->delegate.applicationDidFinishLaunching();
    });
    step("opening the panel", [&] { statusItem.click(kLeftClick); });
    // The watch goes on measuring, so the final check covers the recovery as well as the hang.
    step("the server answers again", [&] { stopped->resume(); });
    // Recovery takes time of its own, so the status is polled for up to 15 s instead of being read
    // once.
    EXPECT_TRUE(testing::waitUntil(
        [&] { return app->microphoneMonitor.status() == MicStatus::working; }, 15s))
        << harness()->logs();
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            // An available camera is not enough here; its session must be running as well.
            return app->cameraManager.status() == CameraStatus::available &&
                   app->cameraManager.session().isRunning();
        },
        15s))
        << harness()->logs();
    EXPECT_TRUE(guiThreadNeverWaited());
}

}  // namespace
}  // namespace velvane
