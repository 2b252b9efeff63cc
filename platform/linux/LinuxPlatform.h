#pragma once

#include <memory>

#include "core/DefaultsDatabase.h"
#include "platform/AudioInput.h"
#include "platform/CaptureDevices.h"
#include "platform/GlobalPointerObserver.h"
#include "platform/GlobalShortcutService.h"
#include "platform/LoginItems.h"
#include "platform/NotificationCenter.h"
#include "platform/ProcessRunner.h"
#include "platform/ScreenWatcherQuery.h"
#include "platform/SettingsLinks.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

namespace velvane {

// The Linux implementations of the platform interfaces for this user's session, made once and
// kept for the whole run. The display is the one named by $DISPLAY.
class LinuxPlatform {
  public:
    LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;
    ~LinuxPlatform();

    // Before the Qt application object is made: on Wayland, Velvane's own windows go through
    // XWayland where the session has it, since a native Wayland window can neither choose where
    // it opens nor see the pointer. A platform the user chose is kept.
    static void chooseDisplayForOwnWindows();

    // Needs the Qt application object; made on first use.
    SingleInstance& singleInstance();
    Workspace& workspace();
    // The preferences, in $XDG_CONFIG_HOME/velvane.
    DefaultsDatabase& defaults();
    // State kept across runs, in $XDG_STATE_HOME/velvane.
    DefaultsDatabase& state();
    ProcessRunner& processRunner() { return *processRunner_; }
    SystemLog& systemLog() { return *systemLog_; }
    SettingsLinks& settingsLinks() { return *settingsLinks_; }
    GlobalPointerObserver& pointerObserver();
    AudioInput& audioInput();
    // Whether the sound server offers at least one microphone.
    bool hasMicrophone();
    CaptureDevices& captureDevices();
    // The level the compatibility check judges, from the window manager on the X display.
    SystemInfo& systemInfo();
    // Whether the screen is captured, from PipeWire; one for the run, which every screen
    // watcher of the application shares.
    ScreenWatcherQuery& screenWatcherQuery();
    // System-wide shortcuts, grabbed on the X display; needs the Qt application object.
    GlobalShortcutService& globalShortcuts();
    // Starting Velvane at login: the XDG autostart entry of the running executable.
    LoginItems& loginItems();
    // The desktop's notification server on the session bus; needs the Qt application object.
    NotificationCenter& notificationCenter();
    // Whether the session bus, where the notification server is, can be reached.
    bool notificationsReachable();

  private:
    std::unique_ptr<SingleInstance> singleInstance_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<DefaultsDatabase> defaults_;
    std::unique_ptr<DefaultsDatabase> state_;
    std::unique_ptr<ProcessRunner> processRunner_;
    std::unique_ptr<SystemLog> systemLog_;
    std::unique_ptr<SettingsLinks> settingsLinks_;
    std::unique_ptr<GlobalPointerObserver> pointerObserver_;
    std::unique_ptr<AudioInput> audioInput_;
    std::unique_ptr<CaptureDevices> captureDevices_;
    std::unique_ptr<SystemInfo> systemInfo_;
    std::unique_ptr<ScreenWatcherQuery> screenWatcherQuery_;
    // Destroyed before the defaults and the log it uses.
    std::unique_ptr<GlobalShortcutService> globalShortcuts_;
    std::unique_ptr<NotificationCenter> notificationCenter_;
    std::unique_ptr<LoginItems> loginItems_;
    bool notificationsReachable_ = false;
};

}  // namespace velvane
