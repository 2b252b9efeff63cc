#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Velvane/panel/CameraControl.h"

namespace velvane::testing {

// A camera whose photo, access answer and session the test supplies. Calls are written to the
// shared log as "camera.start(<id or default>)", "camera.stop", "camera.capture",
// "camera.requestPermission" and "camera.present". A permission request stays pending until
// the test answers it.
class RecordingCamera : public CameraControl {
  public:
    explicit RecordingCamera(std::vector<std::string>& log) : log_(log) {}

    void start(const std::optional<std::string>& deviceID) override {
        log_.push_back("camera.start(" + deviceID.value_or("default") + ")");
    }
    void stop() override { log_.push_back("camera.stop"); }
    void capture() override { log_.push_back("camera.capture"); }
    CameraStatus status() const override { return status_; }
    void setStatus(CameraStatus status) override {
        status_ = status;
        notify();
    }
    std::optional<QByteArray> capturedData() const override { return data_; }
    void clearCapturedPhoto() override { data_.reset(); }
    CameraAuthorizationStatus authorizationStatus() override { return authorization_; }
    void requestPermission(std::function<void()> completion) override {
        log_.push_back("camera.requestPermission");
        pending_.push_back(std::move(completion));
    }
    QObject* session() const override { return session_; }
    void observeChanges(QObject* context, std::function<void()> changed) override {
        observers_.emplace_back(context, std::move(changed));
    }
    void present(ReadinessPanelModel&) override { log_.push_back("camera.present"); }

    void takePhoto(QByteArray data) { data_ = std::move(data); }
    void setAuthorization(CameraAuthorizationStatus status) { authorization_ = status; }
    void setSession(QObject* session) { session_ = session; }
    // The user's answer to every pending request: the status becomes `status`, then each
    // request's completion runs.
    void answer(CameraAuthorizationStatus status) {
        authorization_ = status;
        for (auto& completion : std::exchange(pending_, {})) {
            completion();
        }
    }

  private:
    void notify() {
        for (auto& [context, changed] : observers_) {
            if (context) {
                changed();
            }
        }
    }

    std::vector<std::string>& log_;
    CameraStatus status_ = CameraStatus::unavailable;
    std::optional<QByteArray> data_;
    CameraAuthorizationStatus authorization_ = CameraAuthorizationStatus::authorized;
    std::vector<std::function<void()>> pending_;
    QObject* session_ = nullptr;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> observers_;
};

}  // namespace velvane::testing
