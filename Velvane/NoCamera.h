#pragma once

#include "Velvane/CameraControl.h"

namespace velvane {

// The camera control of a build without a camera manager: no camera is ever in use, so its
// state cannot be told, and no photo is taken.
class NoCamera : public CameraControl {
  public:
    void start(const std::optional<std::string>&) override {}
    void stop() override {}
    void capture() override {}
    Status status() const override { return status_; }
    void setStatus(Status status) override { status_ = status; }
    std::optional<QByteArray> capturedData() const override { return std::nullopt; }
    void clearCapturedPhoto() override {}
    void present(ReadinessPanelModel&) override {}

  private:
    Status status_ = Status::unavailable;
};

}  // namespace velvane
