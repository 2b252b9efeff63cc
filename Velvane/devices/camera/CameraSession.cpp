#include "Velvane/devices/camera/CameraSession.h"

namespace velvane {

CameraSession::CameraSession(std::shared_ptr<CaptureSession> session, QObject* parent)
    : QObject(parent), session_(std::move(session)) {}

}  // namespace velvane
