#include "Velvane/panel/MicrophoneMonitorControl.h"

#include "Velvane/panel/ReadinessPanelModel.h"

namespace velvane {

namespace {

using PanelMicStatus = ReadinessPanelModel::MicStatus;
using PanelEchoPhase = ReadinessPanelModel::EchoPhase;

PanelMicStatus panelStatus(MicStatus status) {
    switch (status) {
        case MicStatus::working:
            return PanelMicStatus::working;
        case MicStatus::silent:
            return PanelMicStatus::silent;
        case MicStatus::noPermission:
            return PanelMicStatus::noPermission;
        case MicStatus::noInputDevice:
            return PanelMicStatus::noInputDevice;
        case MicStatus::unavailable:
            return PanelMicStatus::unavailable;
        case MicStatus::unknown:
            return PanelMicStatus::unknown;
    }
    return PanelMicStatus::unknown;
}

PanelEchoPhase panelPhase(EchoPhase phase) {
    switch (phase) {
        case EchoPhase::idle:
            return PanelEchoPhase::idle;
        case EchoPhase::recording:
            return PanelEchoPhase::recording;
        case EchoPhase::playing:
            return PanelEchoPhase::playing;
        case EchoPhase::done:
            return PanelEchoPhase::done;
    }
    return PanelEchoPhase::idle;
}

}  // namespace

MicrophoneMonitorControl::MicrophoneMonitorControl(MicrophoneMonitor& monitor,
                                                   AudioInput& audioInput)
    : monitor_(monitor), audioInput_(audioInput) {}

bool MicrophoneMonitorControl::isAuthorized() {
    return audioInput_.authorizationStatus() == AudioAuthorizationStatus::authorized;
}

// The panel is the context of every connection, so they end with it.
void MicrophoneMonitorControl::present(ReadinessPanelModel& panel) {
    MicrophoneMonitor* monitor = &monitor_;
    const auto showLevel = [&panel, monitor] { panel.setMicLevel(monitor->level()); };
    const auto showStatus = [&panel, monitor] {
        panel.setMicStatus(panelStatus(monitor->status()));
    };
    const auto showPhase = [&panel, monitor] {
        panel.setEchoPhase(panelPhase(monitor->echoPhase()));
    };
    QObject::connect(monitor, &MicrophoneMonitor::levelChanged, &panel, showLevel);
    QObject::connect(monitor, &MicrophoneMonitor::statusChanged, &panel, showStatus);
    QObject::connect(monitor, &MicrophoneMonitor::echoPhaseChanged, &panel, showPhase);
    showLevel();
    showStatus();
    showPhase();
    panel.onStartEcho = [monitor] { monitor->startEcho(); };
}

}  // namespace velvane
