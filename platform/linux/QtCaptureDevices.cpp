/*
 * Answers for camera permission, lists the cameras and makes the parts of a capture session.
 * Callers get plain CaptureDevice values, while Qt's own camera handles stay behind QtCameraList
 * and are found again by uniqueID when needed.
 */
#include "platform/linux/QtCaptureDevices.h"

#include <QCoreApplication>

#include "platform/linux/PipeWireFrameCopies.h"
#include "platform/linux/QtCameraList.h"
#include "platform/linux/QtCaptureSession.h"
#include "platform/linux/QtPhotoOutput.h"
#include "platform/linux/VideoDeviceAccess.h"

namespace velvane {

QtCaptureDevices::QtCaptureDevices(std::filesystem::path deviceFolder)
    : deviceFolder_(std::move(deviceFolder)) {}

CameraAuthorizationStatus QtCaptureDevices::authorizationStatus() {
    // A machine without video devices counts as authorized, so callers learn from discoverDevices
    // or defaultDevice whether there is a camera.
    return VideoDeviceAccess::deniedForEveryDevice(deviceFolder_)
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
    std::vector<CaptureDevice> devices;
    for (QtListedCamera& listed : QtCameraList::cameras()) {
        devices.push_back(std::move(listed.device));
    }
    return devices;
}

std::optional<CaptureDevice> QtCaptureDevices::defaultDevice() {
    std::optional<QtListedCamera> listed = QtCameraList::defaultCamera();
    if (!listed) {
        return std::nullopt;
    }
    return std::move(listed->device);
}

std::shared_ptr<CaptureDeviceInput> QtCaptureDevices::makeDeviceInput(const CaptureDevice& device) {
    // Null for a camera that is not listed now. The input holds only the description, so the
    // session looks the camera up again when its configuration is committed, and it may be gone by
    // then.
    if (!QtCameraList::camera(device.uniqueID)) {
        return nullptr;
    }
    return std::make_shared<CaptureDeviceInput>(CaptureDeviceInput{device});
}

std::shared_ptr<CaptureSession> QtCaptureDevices::makeSession() {
    // Comes before the session exists, and so before it can open a camera. It runs for each
    // session made and has to bear repetition.
    PipeWireFrameCopies::install();
    return std::make_shared<QtCaptureSession>();
}

std::shared_ptr<PhotoOutput> QtCaptureDevices::makePhotoOutput() {
    return std::make_shared<QtPhotoOutput>();
}

}  // namespace velvane
