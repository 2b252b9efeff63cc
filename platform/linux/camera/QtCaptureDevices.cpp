#include "platform/linux/camera/QtCaptureDevices.h"

#include <QCoreApplication>

#include "platform/linux/camera/QtCaptureSession.h"
#include "platform/linux/camera/QtPhotoOutput.h"
#include "platform/linux/system/DeviceNodeAccess.h"

namespace velvane {

QtCaptureDevices::QtCaptureDevices(std::filesystem::path deviceFolder,
                                   GstCameraMonitor::SoundServerCheck soundServerAnswers)
    : deviceFolder_(std::move(deviceFolder)),
      soundServerAnswers_(std::move(soundServerAnswers)),
      monitor_(GstCameraMonitor::forProcess()) {}

void QtCaptureDevices::startMonitor() {
    monitor_->start(soundServerAnswers_);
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

void QtCaptureDevices::whenListed(std::function<void()> listed) {
    startMonitor();
    monitor_->whenListed(std::move(listed));
}

std::vector<CaptureDevice> QtCaptureDevices::discoverDevices() {
    startMonitor();
    return monitor_->cameras();
}

std::optional<CaptureDevice> QtCaptureDevices::defaultDevice() {
    startMonitor();
    return monitor_->defaultCamera();
}

std::shared_ptr<CaptureDeviceInput> QtCaptureDevices::makeDeviceInput(const CaptureDevice& device) {
    if (!monitor_->camera(device.uniqueID)) {
        return nullptr;
    }
    return std::make_shared<CaptureDeviceInput>(CaptureDeviceInput{device});
}

std::shared_ptr<CaptureSession> QtCaptureDevices::makeSession() {
    return std::make_shared<QtCaptureSession>(monitor_);
}

std::shared_ptr<PhotoOutput> QtCaptureDevices::makePhotoOutput() {
    return std::make_shared<QtPhotoOutput>();
}

}  // namespace velvane
