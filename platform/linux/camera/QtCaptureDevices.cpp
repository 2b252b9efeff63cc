#include "platform/linux/camera/QtCaptureDevices.h"

#include <QCoreApplication>
#include <QMediaDevices>

#include "platform/linux/camera/PipeWireFrameCopies.h"
#include "platform/linux/camera/QtCaptureSession.h"
#include "platform/linux/camera/QtPhotoOutput.h"
#include "platform/linux/system/DeviceNodeAccess.h"

namespace velvane {

// Qt Multimedia finds its cameras the first time it is asked; that is done here, before any
// session listens to its changes.
QtCaptureDevices::QtCaptureDevices(std::filesystem::path deviceFolder)
    : deviceFolder_(std::move(deviceFolder)), monitor_(std::make_shared<GstCameraMonitor>()) {
    QMediaDevices::videoInputs();
}

CameraAuthorizationStatus QtCaptureDevices::authorizationStatus() {
    return DeviceNodeAccess::deniedForEveryDevice(deviceFolder_, DeviceNodeAccess::videoNodes)
               ? CameraAuthorizationStatus::denied
               : CameraAuthorizationStatus::authorized;
}

void QtCaptureDevices::requestAccess(std::function<void(bool granted)> completion) {
    const bool granted = authorizationStatus() == CameraAuthorizationStatus::authorized;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion = std::move(completion), granted] { completion(granted); },
        Qt::QueuedConnection);
}

std::vector<CaptureDevice> QtCaptureDevices::discoverDevices() {
    return monitor_->cameras();
}

std::optional<CaptureDevice> QtCaptureDevices::defaultDevice() {
    return monitor_->defaultCamera();
}

std::shared_ptr<CaptureDeviceInput> QtCaptureDevices::makeDeviceInput(const CaptureDevice& device) {
    if (!monitor_->camera(device.uniqueID)) {
        return nullptr;
    }
    return std::make_shared<CaptureDeviceInput>(CaptureDeviceInput{device});
}

std::shared_ptr<CaptureSession> QtCaptureDevices::makeSession() {
    PipeWireFrameCopies::install();
    return std::make_shared<QtCaptureSession>(monitor_);
}

std::shared_ptr<PhotoOutput> QtCaptureDevices::makePhotoOutput() {
    return std::make_shared<QtPhotoOutput>();
}

}  // namespace velvane
