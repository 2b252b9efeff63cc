#pragma once

#include <future>
#include <memory>
#include <string>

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
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/SessionEnvironment.h"

namespace velvane {

// The Linux implementations of the platform interfaces for this user's session, made once and
// kept for the whole run. Windows are seen through the session's own door: the X server named by
// $DISPLAY in an X11 session, the compositor's backend (KWin, GNOME Shell, sway, the wlroots
// protocol) in a Wayland one.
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
    // Whether the display tells where the pointer is outside Velvane's own windows: not on
    // Wayland, where even XWayland knows it only over XWayland windows.
    bool knowsPointerPosition() const;

    // Needs the Qt application object; made on first use.
    SingleInstance& singleInstance();
    // Over the session's door; where the session offers none, a workspace that sees no window,
    // said once in the log.
    Workspace& workspace();
    // The preferences, in $XDG_CONFIG_HOME/velvane.
    DefaultsDatabase& defaults();
    // State kept across runs, in $XDG_STATE_HOME/velvane.
    DefaultsDatabase& state();
    ProcessRunner& processRunner() { return *processRunner_; }
    SystemLog& systemLog() { return *systemLog_; }
    // See LoginSession::current.
    std::string loginSession() const;
    SettingsLinks& settingsLinks() { return *settingsLinks_; }
    GlobalPointerObserver& pointerObserver();
    AudioInput& audioInput();
    // Starts asking the sound server, on a thread of its own, whether it offers a microphone.
    void askForMicrophonesAhead();
    // Whether the sound server offers at least one microphone: the answer to the question asked
    // ahead (asked now when none was), waited for only briefly, since the server may hang. No
    // answer yet counts as no microphone; the next call takes the answer once it has come.
    bool hasMicrophone();
    CaptureDevices& captureDevices();
    // The level the compatibility check judges: from the window manager on X11, from whether
    // the compositor's backend works on Wayland.
    SystemInfo& systemInfo();
    // Whether the screen is captured, from PipeWire; one for the run, which every screen
    // watcher of the application shares.
    ScreenWatcherQuery& screenWatcherQuery();
    // System-wide shortcuts, grabbed on the X display, or held by the desktop's GlobalShortcuts
    // portal on Wayland; needs the Qt application object.
    GlobalShortcutService& globalShortcuts();
    // Starting Velvane at login: the XDG autostart entry of the running executable.
    LoginItems& loginItems();
    // The desktop's notification server on the session bus; needs the Qt application object.
    NotificationCenter& notificationCenter();
    // Whether the session bus, where the notification server is, can be reached.
    bool notificationsReachable();

  private:
    std::unique_ptr<Workspace> makeWorkspace();
    std::unique_ptr<CompositorWindows> makeCompositorWindows();

    SessionEnvironment session_;
    std::unique_ptr<SingleInstance> singleInstance_;
    // Destroyed after the workspace and the system facts that use it.
    std::unique_ptr<CompositorWindows> compositorWindows_;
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
    // Destroyed first: its task uses the audio input.
    std::future<bool> microphoneAnswer_;
};

}  // namespace velvane
