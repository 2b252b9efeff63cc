#pragma once

#include "Velvane/devices/microphone/MicrophoneMonitor.h"
#include "Velvane/panel/MicrophoneControl.h"
#include "platform/AudioInput.h"

namespace velvane {

// The application's microphone: the monitor for metering and the echo test, and the audio
// input for the system's answer about access.
class MicrophoneMonitorControl : public MicrophoneControl {
  public:
    MicrophoneMonitorControl(MicrophoneMonitor& monitor, AudioInput& audioInput);

    void start() override { monitor_.start(); }
    void stop() override { monitor_.stop(); }
    bool isAuthorized() override;
    AudioAuthorizationStatus authorizationStatus() override {
        return audioInput_.authorizationStatus();
    }
    void requestPermission(std::function<void()> completion) override {
        monitor_.requestPermission(std::move(completion));
    }
    double level() const override { return monitor_.level(); }
    void observeChanges(QObject* context, std::function<void()> changed) override;
    void present(ReadinessPanelModel& panel) override;

  private:
    MicrophoneMonitor& monitor_;
    AudioInput& audioInput_;
};

}  // namespace velvane
