#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "Velvane/devices/camera/CameraStatus.h"
#include "platform/CameraAuthorizationStatus.h"

namespace velvane {

class ReadinessPanelModel;

// What the application needs of the camera: running it for the panel and the onboarding wizard,
// asking for access, and taking photos.
class CameraControl {
  public:
    virtual ~CameraControl() = default;

    // Runs the camera with this identifier, or the default camera when none is given.
    virtual void start(const std::optional<std::string>& deviceID) = 0;
    virtual void stop() = 0;
    // Takes a photo; when it arrives it becomes the captured photo.
    virtual void capture() = 0;

    virtual CameraStatus status() const = 0;
    virtual void setStatus(CameraStatus status) = 0;
    // The encoded bytes of the last photo, as the camera delivered them.
    virtual std::optional<QByteArray> capturedData() const = 0;
    // Forgets the last photo, its picture and its bytes alike.
    virtual void clearCapturedPhoto() = 0;

    // Whether the system lets this application use the camera.
    virtual CameraAuthorizationStatus authorizationStatus() = 0;
    // Asks the user for access; `completion` runs on the GUI thread once the user has answered,
    // whatever the answer, and never before this call has returned.
    virtual void requestPermission(std::function<void()> completion) = 0;
    // The capture session a live preview shows.
    virtual QObject* session() const = 0;
    // Calls `changed` after every change of the status, until `context` is destroyed.
    virtual void observeChanges(QObject* context, std::function<void()> changed) = 0;

    // Keeps the panel showing the camera and its photo, and sends the panel's camera controls
    // here, for as long as the panel lives.
    virtual void present(ReadinessPanelModel& panel) = 0;
};

}  // namespace velvane
