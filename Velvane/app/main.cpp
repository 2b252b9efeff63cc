// The entry point: one tray application per user session.
#include <QApplication>
#include <QCommandLineParser>
#include <filesystem>
#include <optional>
#include <string>

#include "Velvane/app/AppDelegate.h"
#include "Velvane/desktop/DesktopEnvironment.h"
#include "Velvane/desktop/DesktopFolder.h"
#include "Velvane/devices/camera/CameraPreviewManager.h"
#include "Velvane/devices/microphone/MicrophoneMonitor.h"
#include "Velvane/panel/CameraManagerControl.h"
#include "Velvane/panel/MicrophoneMonitorControl.h"
#include "Velvane/privacy/AppCatalog.h"
#include "Velvane/runtime/QtMainQueue.h"
#include "Velvane/runtime/SystemClock.h"
#include "Velvane/runtime/ThreadSerialQueue.h"
#include "Velvane/shell/DesktopScreens.h"
#include "Velvane/shell/FileSaveDialog.h"
#include "Velvane/shell/PopoverWindow.h"
#include "Velvane/shell/PrivacyShortcutRecorder.h"
#include "Velvane/shell/QuickSettingsWindow.h"
#include "Velvane/shell/QuickWizardWindow.h"
#include "Velvane/shell/SceneGraphBackend.h"
#include "Velvane/shell/TrayStatusItem.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/system/TerminationSignals.h"
#include "platform/linux/xdg/XdgDirectories.h"

namespace {

using namespace velvane;

// In the private per-user runtime folder; when none can be made, a location that cannot be
// written, so that the echo test logs its failure to create the file.
std::filesystem::path echoRecordingLocation() {
    const auto folder = XdgDirectories::privateRuntimeDirectory();
    return folder ? *folder / MicrophoneMonitor::echoFileName
                  : std::filesystem::path("/nonexistent/velvane") / MicrophoneMonitor::echoFileName;
}

// The settings window, its Apps tab over the catalog, its camera picker over the cameras
// available when the tab is built, and the recorder of the privacy shortcut in force.
std::unique_ptr<SettingsWindow> makeSettingsWindow(SettingsModel& settings,
                                                   LinuxPlatform& platform) {
    SceneGraphBackend::chooseOnce();
    Workspace* workspace = &platform.workspace();
    CaptureDevices* devices = &platform.captureDevices();
    return std::make_unique<QuickSettingsWindow>(
        settings, [workspace] { return AppCatalog::runningApps(*workspace); },
        [workspace] { return AppCatalog::installedApps(*workspace); },
        [devices] { return CameraPreviewManager::availableCameras(*devices); },
        makePrivacyShortcutRecorder(platform.globalShortcuts(),
                                    [&settings] { return settings.lang(); }));
}

constexpr const char* togglePrivacyAction = "toggle-privacy";

// The action this start asks for: none shows the panel.
std::optional<std::string> requestedAction(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Gets you ready for a video call and keeps private things off a shared "
                       "screen. Without options, shows the panel of the running Velvane, or "
                       "starts it."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption togglePrivacy(
        QString::fromLatin1(togglePrivacyAction),
        QStringLiteral("Turns privacy mode on or off in the running Velvane, starting it if "
                       "none runs, as the global shortcut does."));
    parser.addOption(togglePrivacy);
    parser.process(application);
    return parser.isSet(togglePrivacy) ? std::optional<std::string>(togglePrivacyAction)
                                       : std::nullopt;
}

int run(QApplication& application, LinuxPlatform& platform) {
    const std::optional<std::string> action = requestedAction(application);
    AppDelegate* delegate = nullptr;
    SingleInstanceRequests requests;
    requests.onActivate = [&delegate] {
        if (delegate != nullptr) {
            delegate->activateFromOutside();
        }
    };
    requests.onAction = [&delegate](const std::string& name) {
        if (delegate == nullptr) {
            return;
        }
        if (name == togglePrivacyAction) {
            delegate->toggleModeFromHotkey();
        } else {
            delegate->activateFromOutside();
        }
    };
    const SingleInstance::Role role = platform.singleInstance().claim(action, requests);
    if (role == SingleInstance::Role::forwarded) {
        return 0;
    }
    if (role == SingleInstance::Role::unanswered) {
        platform.systemLog().write(
            "Velvane: el Velvane en marcha no responde; esta vez no se abre otro");
        return 1;
    }
    if (role == SingleInstance::Role::alone) {
        platform.systemLog().write("Velvane: sin bus de sesión, puede haber otra instancia");
    }

    // SIGTERM and SIGINT end the event loop like Quit, so that everything shuts down in order.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &application,
                     [] { QCoreApplication::quit(); });

    QtMainQueue mainQueue;
    SystemClock clock;
    TrayStatusItem statusItem;
    PopoverWindow popover;
    DesktopScreens screens(platform.knowsPointerPosition());
    if (!platform.knowsPointerPosition()) {
        popover.closeWhenApplicationLosesFocus();
    }
    FileSaveDialog saveDialog;
    CameraPreviewManager cameraManager(
        platform.captureDevices(), mainQueue,
        std::make_unique<ThreadSerialQueue>(QStringLiteral("app.velvane.camera.session")));
    CameraManagerControl camera(cameraManager, platform.captureDevices(), mainQueue);
    MicrophoneMonitor microphoneMonitor(
        platform.audioInput(), mainQueue, platform.systemLog(),
        std::make_unique<ThreadSerialQueue>(MicrophoneMonitor::audioQueueLabel),
        echoRecordingLocation());
    MicrophoneMonitorControl microphone(microphoneMonitor, platform.audioInput());
    ThreadSerialQueue catalogQueue(QStringLiteral("app.velvane.catalog"));
    AppDelegate appDelegate(AppServices{
        .workspace = platform.workspace(),
        .defaults = platform.defaults(),
        .desktop = {platform.processRunner(), currentDesktopEnvironment(), platform.state(),
                    DesktopFolder::location()},
        .mainQueue = mainQueue,
        .clock = clock,
        .settingsLinks = platform.settingsLinks(),
        .statusItem = statusItem,
        .popover = popover,
        .pointerObserver = platform.pointerObserver(),
        .screens = screens,
        .saveDialog = saveDialog,
        .camera = camera,
        .microphone = microphone,
        .compatibility = {platform.systemInfo(), platform.workspace(),
                          [&platform] {
                              return !platform.captureDevices().discoverDevices().empty();
                          },
                          [&platform] { return platform.hasMicrophone(); }},
        // The wizard's compatibility step counts the cameras and asks for a microphone: both are
        // looked for from its opening.
        .makeWizardWindow = [&platform](OnboardingViewModel& vm) -> std::unique_ptr<WizardWindow> {
            SceneGraphBackend::chooseOnce();
            platform.captureDevices().whenListed([] {});
            platform.askForMicrophonesAhead();
            return std::make_unique<QuickWizardWindow>(vm);
        },
        .statusImageFolder = QStringLiteral(":/velvane/status"),
        .version = QApplication::applicationVersion(),
        .terminate = [] { QCoreApplication::quit(); },
        .notificationCenter = &platform.notificationCenter(),
        .notificationsEnabled =
            !QGuiApplication::desktopFileName().isEmpty() && platform.notificationsReachable(),
        .screenWatcherQuery = &platform.screenWatcherQuery(),
        .shortcuts = &platform.globalShortcuts(),
        .log = &platform.systemLog(),
        .makeSettingsWindow =
            [&platform](SettingsModel& settings) { return makeSettingsWindow(settings, platform); },
        .loginItems = &platform.loginItems(),
        .catalogQueue = &catalogQueue,
        .loginSession = platform.loginSession(),
    });
    delegate = &appDelegate;
    appDelegate.applicationDidFinishLaunching();
    if (action == togglePrivacyAction) {
        appDelegate.toggleModeFromHotkey();
    }
    return application.exec();
}

void nameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("velvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELVANE_VERSION));
}

// --help and --version print their text and end, and need no display.
bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h" || argument == "--help-all" ||
            argument == "--version" || argument == "-v") {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication text(argc, argv);
        nameTheApplication();
        requestedAction(text);
        return 0;
    }
    LinuxPlatform::chooseDisplayForOwnWindows();
    QApplication application(argc, argv);
    nameTheApplication();
    // No display name: Qt would append it to every window title ("Velvane — Settings — Velvane").
    QApplication::setDesktopFileName(QStringLiteral("app.velvane.Velvane"));
    // Closing the popover or a dialog never ends the application; only Quit does.
    QApplication::setQuitOnLastWindowClosed(false);
    LinuxPlatform platform;
    return run(application, platform);
}
