#pragma once

#include <QObject>
#include <functional>

#include "platform/AudioAuthorizationStatus.h"

namespace velvane {

class ReadinessPanelModel;

// What the application needs of the microphone: metering it while the panel or the onboarding
// wizard is open, and asking for access.
class MicrophoneControl {
  public:
    virtual ~MicrophoneControl() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    // Whether the system lets this application record from the microphone.
    virtual bool isAuthorized() = 0;
    virtual AudioAuthorizationStatus authorizationStatus() = 0;
    // Asks the user for access; `completion` runs on the GUI thread once the user has answered,
    // whatever the answer, and never before this call has returned.
    virtual void requestPermission(std::function<void()> completion) = 0;
    // The input's level from 0 to 1 while metering runs.
    virtual double level() const = 0;
    // Calls `changed` after every change of the level, until `context` is destroyed.
    virtual void observeChanges(QObject* context, std::function<void()> changed) = 0;

    // Keeps the panel showing the level and the echo test, and sends the panel's echo control
    // here, for as long as the panel lives.
    virtual void present(ReadinessPanelModel& panel) = 0;
};

}  // namespace velvane
