#pragma once

#include "Velvane/devices/camera/CameraPreviewManager.h"
#include "Velvane/panel/CameraControl.h"
#include "platform/CaptureDevices.h"
#include "platform/MainQueue.h"

namespace velvane {

// The application's camera: the preview manager, and the devices for the camera switcher.
class CameraManagerControl : public CameraControl {
  public:
    CameraManagerControl(CameraPreviewManager& manager, CaptureDevices& devices,
                         MainQueue& mainQueue);

    void start(const std::optional<std::string>& deviceID) override { manager_.start(deviceID); }
    void stop() override { manager_.stop(); }
    void capture() override { manager_.capture(); }
    CameraStatus status() const override { return manager_.status(); }
    void setStatus(CameraStatus status) override { manager_.setStatus(status); }
    std::optional<QByteArray> capturedData() const override { return manager_.capturedData(); }
    void clearCapturedPhoto() override { manager_.clearCapturedPhoto(); }
    CameraAuthorizationStatus authorizationStatus() override {
        return devices_.authorizationStatus();
    }
    void requestPermission(std::function<void()> completion) override;
    QObject* session() const override { return manager_.cameraSession(); }
    void observeChanges(QObject* context, std::function<void()> changed) override;
    void present(ReadinessPanelModel& panel) override;

  private:
    CameraPreviewManager& manager_;
    CaptureDevices& devices_;
    MainQueue& mainQueue_;
};

}  // namespace velvane
