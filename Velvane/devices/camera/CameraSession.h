#pragma once

#include <QObject>
#include <memory>

#include "platform/CaptureSession.h"

namespace velvane {

// The camera manager's capture session as an object that views can be given, in QML too.
class CameraSession : public QObject {
    Q_OBJECT

  public:
    explicit CameraSession(std::shared_ptr<CaptureSession> session, QObject* parent = nullptr);

    CaptureSession& captureSession() const { return *session_; }
    const std::shared_ptr<CaptureSession>& sharedCaptureSession() const { return session_; }

  private:
    std::shared_ptr<CaptureSession> session_;
};

}  // namespace velvane
