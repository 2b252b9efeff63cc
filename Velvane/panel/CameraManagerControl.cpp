#include "Velvane/panel/CameraManagerControl.h"

#include "Velvane/panel/ReadinessPanelModel.h"

namespace velvane {

CameraManagerControl::CameraManagerControl(CameraPreviewManager& manager, CaptureDevices& devices,
                                           MainQueue& mainQueue)
    : manager_(manager), devices_(devices), mainQueue_(mainQueue) {}

void CameraManagerControl::requestPermission(std::function<void()> completion) {
    CameraPreviewManager::requestPermission(devices_, mainQueue_, std::move(completion));
}

void CameraManagerControl::observeChanges(QObject* context, std::function<void()> changed) {
    QObject::connect(&manager_, &CameraPreviewManager::statusChanged, context, std::move(changed));
}

// The panel is the context of every connection, so they end with it.
void CameraManagerControl::present(ReadinessPanelModel& panel) {
    CameraPreviewManager* manager = &manager_;
    CaptureDevices* devices = &devices_;
    const auto showStatus = [&panel, manager] { panel.setCameraStatus(manager->status()); };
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
    QObject::connect(&panel, &ReadinessPanelModel::mirrorToggled, manager,
                     &CameraPreviewManager::setMirrored, Qt::UniqueConnection);
    QObject::connect(&panel, &ReadinessPanelModel::photoDiscarded, manager,
                     &CameraPreviewManager::clearCapturedPhoto, Qt::UniqueConnection);
}

}  // namespace velvane
