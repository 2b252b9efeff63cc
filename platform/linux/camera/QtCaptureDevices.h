#pragma once

#include <filesystem>
#include <memory>

#include "platform/CaptureDevices.h"
#include "platform/linux/camera/GstCameraMonitor.h"

namespace velvane {

// The cameras through GStreamer, which finds V4L2 cameras and, with its PipeWire plugin,
// PipeWire's, and Qt Multimedia's GStreamer backend, which runs them. Made and used on the GUI
// thread, after the Qt application object. GStreamer and Qt Multimedia are set up away from it,
// on the first call that needs a camera. Without a sandbox no desktop asks the user for camera
// access: access is granted unless there are video devices and none may be opened.
class QtCaptureDevices : public CaptureDevices {
  public:
    // `deviceFolder` holds the video device nodes. Qt Multimedia is set up once
    // `soundServerAnswers` says so (none: at once), since it waits for the sound server.
    explicit QtCaptureDevices(std::filesystem::path deviceFolder = "/dev",
                              GstCameraMonitor::SoundServerCheck soundServerAnswers = {});

    CameraAuthorizationStatus authorizationStatus() override;
    // Answers at once, on the GUI thread, after this call has returned.
    void requestAccess(std::function<void(bool granted)> completion) override;
    void whenListed(std::function<void()> listed) override;
    std::vector<CaptureDevice> discoverDevices() override;
    std::optional<CaptureDevice> defaultDevice() override;
    std::shared_ptr<CaptureDeviceInput> makeDeviceInput(const CaptureDevice& device) override;
    std::shared_ptr<CaptureSession> makeSession() override;
    std::shared_ptr<PhotoOutput> makePhotoOutput() override;

  private:
    void startMonitor();

    std::filesystem::path deviceFolder_;
    GstCameraMonitor::SoundServerCheck soundServerAnswers_;
    std::shared_ptr<GstCameraMonitor> monitor_;
};

}  // namespace velvane
