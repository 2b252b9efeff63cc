#pragma once

namespace velvane {

class ReadinessPanelModel;

// What the application needs of the microphone: metering it while the panel is open.
class MicrophoneControl {
  public:
    virtual ~MicrophoneControl() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    // Whether the system lets this application record from the microphone.
    virtual bool isAuthorized() = 0;

    // Keeps the panel showing the level and the echo test, and sends the panel's echo control
    // here, for as long as the panel lives.
    virtual void present(ReadinessPanelModel& panel) = 0;
};

}  // namespace velvane
