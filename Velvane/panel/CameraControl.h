#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "Velvane/devices/camera/CameraStatus.h"

namespace velvane {

class ReadinessPanelModel;

// What the application needs of the camera: running it for the panel and taking photos.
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

    // Keeps the panel showing the camera and its photo, and sends the panel's camera controls
    // here, for as long as the panel lives.
    virtual void present(ReadinessPanelModel& panel) = 0;
};

}  // namespace velvane
