#include "Velvane/panel/CameraManagerControl.h"

#include "Velvane/panel/ReadinessPanelModel.h"

namespace velvane {

namespace {

CameraControl::Status controlStatus(CameraStatus status) {
    switch (status) {
        case CameraStatus::available:
            return CameraControl::Status::available;
        case CameraStatus::noPermission:
            return CameraControl::Status::noPermission;
        case CameraStatus::noCameraFound:
            return CameraControl::Status::noCameraFound;
        case CameraStatus::unavailable:
            return CameraControl::Status::unavailable;
    }
    return CameraControl::Status::unavailable;
}

CameraStatus managerStatus(CameraControl::Status status) {
    switch (status) {
        case CameraControl::Status::available:
            return CameraStatus::available;
        case CameraControl::Status::noPermission:
            return CameraStatus::noPermission;
        case CameraControl::Status::noCameraFound:
            return CameraStatus::noCameraFound;
        case CameraControl::Status::unavailable:
            return CameraStatus::unavailable;
    }
    return CameraStatus::unavailable;
}

ReadinessPanelModel::CameraStatus panelStatus(CameraStatus status) {
    switch (status) {
        case CameraStatus::available:
            return ReadinessPanelModel::CameraStatus::available;
        case CameraStatus::noPermission:
            return ReadinessPanelModel::CameraStatus::noPermission;
        case CameraStatus::noCameraFound:
            return ReadinessPanelModel::CameraStatus::noCameraFound;
        case CameraStatus::unavailable:
            return ReadinessPanelModel::CameraStatus::unavailable;
    }
    return ReadinessPanelModel::CameraStatus::unavailable;
}

}  // namespace

CameraManagerControl::CameraManagerControl(CameraPreviewManager& manager, CaptureDevices& devices)
    : manager_(manager), devices_(devices) {}

CameraControl::Status CameraManagerControl::status() const {
    return controlStatus(manager_.status());
}

void CameraManagerControl::setStatus(Status status) {
    manager_.setStatus(managerStatus(status));
}

// The panel is the context of every connection, so they end with it.
void CameraManagerControl::present(ReadinessPanelModel& panel) {
    CameraPreviewManager* manager = &manager_;
    CaptureDevices* devices = &devices_;
    const auto showStatus = [&panel, manager] {
        panel.setCameraStatus(panelStatus(manager->status()));
    };
    const auto showMirrored = [&panel, manager] { panel.setMirrored(manager->mirrored()); };
    const auto showPhoto = [&panel, manager] { panel.setCapturedPhoto(manager->capturedPhoto()); };
    const auto showDevice = [&panel, manager] {
        panel.setActiveDeviceID(manager->activeDeviceID());
    };
    QObject::connect(manager, &CameraPreviewManager::statusChanged, &panel, showStatus);
    QObject::connect(manager, &CameraPreviewManager::mirroredChanged, &panel, showMirrored);
    QObject::connect(manager, &CameraPreviewManager::capturedPhotoChanged, &panel, showPhoto);
    QObject::connect(manager, &CameraPreviewManager::activeDeviceIDChanged, &panel, showDevice);
    panel.setCameraSession(manager->cameraSession());
    showStatus();
    showMirrored();
    showPhoto();
    showDevice();
    panel.availableCameras = [devices] {
        std::vector<ReadinessPanelModel::CameraEntry> entries;
        for (const CameraListEntry& camera : CameraPreviewManager::availableCameras(*devices)) {
            entries.push_back({camera.id, camera.name});
        }
        return entries;
    };
    panel.onMirroredChanged = [manager](bool mirrored) { manager->setMirrored(mirrored); };
    panel.onPhotoDiscarded = [manager] { manager->clearCapturedPhoto(); };
}

}  // namespace velvane
