#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "Velvane/app/AppDelegate.h"
#include "Velvane/runtime/QtMainQueue.h"
#include "Velvane/runtime/SystemClock.h"
#include "tests/support/fakes/FakeGlobalShortcutService.h"
#include "tests/support/fakes/ManualPointerObserver.h"
#include "tests/support/fakes/NoSettingsLinks.h"
#include "tests/support/fakes/RecordingCamera.h"
#include "tests/support/fakes/RecordingMicrophone.h"
#include "tests/support/fakes/RecordingPopover.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/RecordingStatusItem.h"
#include "tests/support/fakes/RecordingWizardWindow.h"
#include "tests/support/fakes/ScriptedSaveDialog.h"
#include "tests/support/fakes/ScriptedScreens.h"

namespace velvane::testing {

// Velvane's delegate as the application makes it over a real workspace, with the Qt event loop
// and the system clock, and stand-ins for the tray, the popover, the devices and the rest. The
// test keeps the preferences and the state database, so that they outlive one run and the next
// run finds them; the delegate is launched when this is made.
class VelvaneOverWorkspace {
  public:
    struct Services {
        Workspace& workspace;
        SystemInfo& systemInfo;
        DefaultsDatabase& defaults;
        // Keeps privacy mode's record.
        DefaultsDatabase& state;
        SystemLog& log;
        // None: no notification is posted.
        NotificationCenter* notificationCenter = nullptr;
        ScreenWatcherQuery* screenWatcherQuery = nullptr;
        // Empty: not known.
        std::string loginSession = {};
    };

    explicit VelvaneOverWorkspace(const Services& services) : delegate(appServices(services)) {
        delegate.applicationDidFinishLaunching();
    }

    // What the stand-ins of the popover, the camera, the microphone and the wizard were asked.
    std::vector<std::string> record;
    RecordingProcessRunner processes;
    QtMainQueue mainQueue;
    SystemClock clock;
    NoSettingsLinks settingsLinks;
    RecordingStatusItem statusItem;
    RecordingPopover popover{record};
    ManualPointerObserver pointer;
    ScriptedScreens screens;
    ScriptedSaveDialog saveDialog;
    RecordingCamera camera{record};
    RecordingMicrophone microphone{record};
    FakeGlobalShortcutService shortcuts;
    AppDelegate delegate;

  private:
    AppServices appServices(const Services& s) {
        return AppServices{
            .workspace = s.workspace,
            .defaults = s.defaults,
            .desktop = {processes, DesktopEnvironment::other, s.state, "/nonexistent/Desktop"},
            .mainQueue = mainQueue,
            .clock = clock,
            .settingsLinks = settingsLinks,
            .statusItem = statusItem,
            .popover = popover,
            .pointerObserver = pointer,
            .screens = screens,
            .saveDialog = saveDialog,
            .camera = camera,
            .microphone = microphone,
            .compatibility = {s.systemInfo, s.workspace, [] { return true; }, [] { return true; }},
            .makeWizardWindow = [this](OnboardingViewModel&) -> std::unique_ptr<WizardWindow> {
                return std::make_unique<RecordingWizardWindow>(record);
            },
            .statusImageFolder = QStringLiteral(":/velvane/status"),
            .version = QStringLiteral("1.0"),
            .terminate = [] {},
            .notificationCenter = s.notificationCenter,
            .notificationsEnabled = s.notificationCenter != nullptr,
            .screenWatcherQuery = s.screenWatcherQuery,
            .shortcuts = &shortcuts,
            .log = &s.log,
            .makeSettingsWindow = {},
            .loginItems = nullptr,
            .catalogQueue = nullptr,
            .loginSession = s.loginSession,
        };
    }
};

}  // namespace velvane::testing
