#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "Velvane/desktop/DesktopContext.h"
#include "Velvane/panel/CameraControl.h"
#include "Velvane/panel/MicrophoneControl.h"
#include "Velvane/panel/OnboardingViewModel.h"
#include "Velvane/panel/SettingsModel.h"
#include "Velvane/readiness/CompatibilitySources.h"
#include "Velvane/runtime/BackgroundQueue.h"
#include "Velvane/shell/Popover.h"
#include "Velvane/shell/SaveDialog.h"
#include "Velvane/shell/ScreenGeometry.h"
#include "Velvane/shell/SettingsWindow.h"
#include "Velvane/shell/StatusItem.h"
#include "Velvane/shell/WizardWindow.h"
#include "core/DefaultsDatabase.h"
#include "platform/Clock.h"
#include "platform/GlobalPointerObserver.h"
#include "platform/GlobalShortcutService.h"
#include "platform/LoginItems.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/ScreenWatcherQuery.h"
#include "platform/SettingsLinks.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

namespace velvane {

// Everything of the system the application delegate works through. All of it outlives the
// delegate.
struct AppServices {
    Workspace& workspace;
    // Where the preferences are stored.
    DefaultsDatabase& defaults;
    // Its state database also keeps privacy mode's record.
    DesktopContext desktop;
    MainQueue& mainQueue;
    Clock& clock;
    SettingsLinks& settingsLinks;
    StatusItem& statusItem;
    Popover& popover;
    GlobalPointerObserver& pointerObserver;
    ScreenGeometry& screens;
    SaveDialog& saveDialog;
    CameraControl& camera;
    MicrophoneControl& microphone;
    // What the onboarding wizard's compatibility step looks at.
    CompatibilitySources compatibility;
    // Makes the onboarding wizard's window over its view model.
    std::function<std::unique_ptr<WizardWindow>(OnboardingViewModel& vm)> makeWizardWindow;
    // The folder that holds the status images "open.svg" and "close.svg".
    QString statusImageFolder;
    // The application's version; empty when it has none.
    QString version;
    // Asks the application to end its event loop.
    std::function<void()> terminate;
    // The desktop's notification service; none posts nothing. `notificationsEnabled`: Velvane
    // has its application ID and the service can be reached.
    NotificationCenter* notificationCenter = nullptr;
    bool notificationsEnabled = false;
    // Whether the screen is captured; none: never, as far as anyone can tell.
    ScreenWatcherQuery* screenWatcherQuery = nullptr;
    // System-wide shortcuts; none: no shortcut.
    GlobalShortcutService* shortcuts = nullptr;
    // Where the few failures worth a line go; none writes nothing.
    SystemLog* log = nullptr;
    // Makes the settings window over the model, once per run; unset: no settings window.
    std::function<std::unique_ptr<SettingsWindow>(SettingsModel&)> makeSettingsWindow;
    // Starting at login; none: launch at login only records the choice.
    LoginItems* loginItems = nullptr;
    // Where the panel reads the installed applications; none: on the GUI thread.
    BackgroundQueue* catalogQueue = nullptr;
    // Names the login session of this run; empty when it cannot be told. Privacy mode's record
    // of another session is never taken for this one's.
    std::string loginSession = {};
};

}  // namespace velvane
