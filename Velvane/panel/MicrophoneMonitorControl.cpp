#include "Velvane/panel/MicrophoneMonitorControl.h"

#include "Velvane/panel/ReadinessPanelModel.h"

namespace velvane {

MicrophoneMonitorControl::MicrophoneMonitorControl(MicrophoneMonitor& monitor,
                                                   AudioInput& audioInput)
    : monitor_(monitor), audioInput_(audioInput) {}

bool MicrophoneMonitorControl::isAuthorized() {
    return audioInput_.authorizationStatus() == AudioAuthorizationStatus::authorized;
}

void MicrophoneMonitorControl::observeChanges(QObject* context, std::function<void()> changed) {
    QObject::connect(&monitor_, &MicrophoneMonitor::levelChanged, context, std::move(changed));
}

// The panel is the context of every connection, so they end with it.
void MicrophoneMonitorControl::present(ReadinessPanelModel& panel) {
    MicrophoneMonitor* monitor = &monitor_;
    const auto showLevel = [&panel, monitor] { panel.setMicLevel(monitor->level()); };
    const auto showStatus = [&panel, monitor] { panel.setMicStatus(monitor->status()); };
    const auto showPhase = [&panel, monitor] { panel.setEchoPhase(monitor->echoPhase()); };
    QObject::connect(monitor, &MicrophoneMonitor::levelChanged, &panel, showLevel);
    QObject::connect(monitor, &MicrophoneMonitor::statusChanged, &panel, showStatus);
    QObject::connect(monitor, &MicrophoneMonitor::echoPhaseChanged, &panel, showPhase);
    showLevel();
    showStatus();
    showPhase();
    QObject::connect(&panel, &ReadinessPanelModel::echoRequested, monitor,
                     &MicrophoneMonitor::startEcho, Qt::UniqueConnection);
}

}  // namespace velvane
