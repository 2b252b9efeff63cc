#include "platform/linux/LinuxPlatform.h"

#include <QtGlobal>
#include <chrono>
#include <string>

#include <unistd.h>

#include "platform/linux/audio/PulseAudioInput.h"
#include "platform/linux/camera/QtCaptureDevices.h"
#include "platform/linux/dbus/DBusSingleInstance.h"
#include "platform/linux/dbus/FreedesktopNotificationCenter.h"
#include "platform/linux/dbus/PortalGlobalShortcutsFactory.h"
#include "platform/linux/pipewire/PipeWireScreenCastWatcher.h"
#include "platform/linux/system/JournalSystemLog.h"
#include "platform/linux/system/LoginSession.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/wayland/CompositorSystemInfo.h"
#include "platform/linux/wayland/CompositorWorkspace.h"
#include "platform/linux/wayland/UnreachableCompositorWindows.h"
#include "platform/linux/wayland/gnome/GnomeShellWindows.h"
#include "platform/linux/wayland/kwin/KWinWindowsFactory.h"
#include "platform/linux/wayland/sway/SwayWindows.h"
#include "platform/linux/wayland/wlr/WlrForeignToplevels.h"
#include "platform/linux/x11/X11GlobalShortcuts.h"
#include "platform/linux/x11/X11PointerObserver.h"
#include "platform/linux/x11/X11SystemInfo.h"
#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/xdg/DesktopSettingsLinks.h"
#include "platform/linux/xdg/XdgAutostartEntry.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "platform/linux/xdg/XdgDirectories.h"

namespace velvane {

namespace {

// A server that answers at all answers well within this.
constexpr std::chrono::milliseconds microphoneAnswerWait{40};

}  // namespace

LinuxPlatform::LinuxPlatform()
    : session_(SessionEnvironment::current()),
      processRunner_(std::make_unique<PosixProcessRunner>()),
      systemLog_(std::make_unique<JournalSystemLog>()),
      settingsLinks_(
          std::make_unique<DesktopSettingsLinks>(DesktopSettingsLinks::forCurrentSession())) {}

LinuxPlatform::~LinuxPlatform() = default;

bool LinuxPlatform::knowsPointerPosition() const {
    return session_.knowsPointerPosition();
}

void LinuxPlatform::chooseDisplayForOwnWindows() {
    const SessionEnvironment session = SessionEnvironment::current();
    if (session.isWayland() && session.x11Display &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

SingleInstance& LinuxPlatform::singleInstance() {
    if (!singleInstance_) {
        singleInstance_ = std::make_unique<DBusSingleInstance>();
    }
    return *singleInstance_;
}

Workspace& LinuxPlatform::workspace() {
    if (!workspace_) {
        workspace_ = makeWorkspace();
    }
    return *workspace_;
}

std::unique_ptr<Workspace> LinuxPlatform::makeWorkspace() {
    if (session_.workspaceDoor() == WorkspaceDoor::x11) {
        return std::make_unique<X11Workspace>(systemLog_.get());
    }
    compositorWindows_ = makeCompositorWindows();
    return std::make_unique<CompositorWorkspace>(*compositorWindows_, ::getpid(), systemLog_.get());
}

std::unique_ptr<CompositorWindows> LinuxPlatform::makeCompositorWindows() {
    const std::string display = session_.waylandDisplay.value_or("");
    switch (session_.workspaceDoor()) {
        case WorkspaceDoor::kwin:
            return makeKWinWindows(*systemLog_);
        case WorkspaceDoor::gnomeShell:
            return makeGnomeShellWindows(*systemLog_);
        case WorkspaceDoor::sway:
            if (session_.swaySocket) {
                return std::make_unique<SwayWindows>(*session_.swaySocket, display, *systemLog_);
            }
            systemLog_->write(
                "Velvane: sway no indica su socket (SWAYSOCK); el modo privado no ve ninguna "
                "ventana");
            break;
        case WorkspaceDoor::wlroots:
            return std::make_unique<WlrForeignToplevels>(display, *systemLog_);
        case WorkspaceDoor::x11:
        case WorkspaceDoor::none:
            systemLog_->write(
                "Velvane: la sesión no tiene pantalla; el modo privado no ve ninguna ventana");
            break;
    }
    return std::make_unique<UnreachableCompositorWindows>();
}

DefaultsDatabase& LinuxPlatform::defaults() {
    if (!defaults_) {
        defaults_ = std::make_unique<XdgDefaultsDatabase>(XdgDefaultsDatabase::forCurrentUser());
    }
    return *defaults_;
}

std::string LinuxPlatform::loginSession() const {
    return LoginSession::current();
}

DefaultsDatabase& LinuxPlatform::state() {
    if (!state_) {
        state_ = std::make_unique<XdgDefaultsDatabase>(XdgDirectories::stateHome() / "velvane");
    }
    return *state_;
}

GlobalPointerObserver& LinuxPlatform::pointerObserver() {
    if (!pointerObserver_) {
        pointerObserver_ = std::make_unique<X11PointerObserver>();
    }
    return *pointerObserver_;
}

AudioInput& LinuxPlatform::audioInput() {
    if (!audioInput_) {
        audioInput_ = std::make_unique<PulseAudioInput>();
    }
    return *audioInput_;
}

// The audio input is always the sound server's.
void LinuxPlatform::askForMicrophonesAhead() {
    if (!microphoneAnswer_.valid()) {
        auto& input = static_cast<PulseAudioInput&>(audioInput());
        microphoneAnswer_ =
            std::async(std::launch::async, [&input] { return input.serverOffersAMicrophone(); });
    }
}

bool LinuxPlatform::hasMicrophone() {
    askForMicrophonesAhead();
    if (microphoneAnswer_.wait_for(microphoneAnswerWait) != std::future_status::ready) {
        return false;
    }
    return microphoneAnswer_.get();
}

SystemInfo& LinuxPlatform::systemInfo() {
    if (!systemInfo_) {
        if (session_.workspaceDoor() == WorkspaceDoor::x11) {
            systemInfo_ = std::make_unique<X11SystemInfo>();
        } else {
            workspace();
            systemInfo_ = std::make_unique<CompositorSystemInfo>(*compositorWindows_);
        }
    }
    return *systemInfo_;
}

CaptureDevices& LinuxPlatform::captureDevices() {
    if (!captureDevices_) {
        captureDevices_ =
            std::make_unique<QtCaptureDevices>("/dev", &PulseAudioInput::soundServerAnswers);
    }
    return *captureDevices_;
}

ScreenWatcherQuery& LinuxPlatform::screenWatcherQuery() {
    if (!screenWatcherQuery_) {
        screenWatcherQuery_ = std::make_unique<PipeWireScreenCastWatcher>(*systemLog_);
    }
    return *screenWatcherQuery_;
}

GlobalShortcutService& LinuxPlatform::globalShortcuts() {
    if (!globalShortcuts_) {
        // A Wayland compositor lets no client grab keys, not even through XWayland: there the
        // desktop's portal holds the shortcut, or says why it cannot.
        if (session_.isWayland()) {
            globalShortcuts_ = makePortalGlobalShortcuts(defaults(), systemLog());
        } else {
            globalShortcuts_ = std::make_unique<X11GlobalShortcuts>(defaults(), systemLog());
        }
    }
    return *globalShortcuts_;
}

NotificationCenter& LinuxPlatform::notificationCenter() {
    if (!notificationCenter_) {
        auto center = std::make_unique<FreedesktopNotificationCenter>();
        notificationsReachable_ = center->connected();
        notificationCenter_ = std::move(center);
    }
    return *notificationCenter_;
}

bool LinuxPlatform::notificationsReachable() {
    notificationCenter();
    return notificationsReachable_;
}

LoginItems& LinuxPlatform::loginItems() {
    if (!loginItems_) {
        loginItems_ = std::make_unique<XdgAutostartEntry>(XdgAutostartEntry::runningExecutable());
    }
    return *loginItems_;
}

}  // namespace velvane
