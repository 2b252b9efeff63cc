#pragma once

#include <string>
#include <vector>

#include "Velvane/panel/CameraControl.h"

namespace velvane::testing {

// A camera whose photo the test supplies. Calls are written to the shared log as
// "camera.start(<id or default>)", "camera.stop", "camera.capture" and "camera.present".
class RecordingCamera : public CameraControl {
  public:
    explicit RecordingCamera(std::vector<std::string>& log) : log_(log) {}

    void start(const std::optional<std::string>& deviceID) override {
        log_.push_back("camera.start(" + deviceID.value_or("default") + ")");
    }
    void stop() override { log_.push_back("camera.stop"); }
    void capture() override { log_.push_back("camera.capture"); }
    CameraStatus status() const override { return status_; }
    void setStatus(CameraStatus status) override { status_ = status; }
    std::optional<QByteArray> capturedData() const override { return data_; }
    void clearCapturedPhoto() override { data_.reset(); }
    void present(ReadinessPanelModel&) override { log_.push_back("camera.present"); }

    void takePhoto(QByteArray data) { data_ = std::move(data); }

  private:
    std::vector<std::string>& log_;
    CameraStatus status_ = CameraStatus::unavailable;
    std::optional<QByteArray> data_;
};

}  // namespace velvane::testing
