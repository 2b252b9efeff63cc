#include "platform/linux/camera/QtCameraLookup.h"

#include <QMediaDevices>

namespace velvane::QtCameraLookup {

std::optional<QCameraDevice> newest(const std::string& name, const std::set<QByteArray>& stale) {
    std::optional<QCameraDevice> found;
    long long foundNumber = -1;
    for (const QCameraDevice& camera : QMediaDevices::videoInputs()) {
        if (camera.description().toStdString() != name || stale.contains(camera.id())) {
            continue;
        }
        bool numbered = false;
        const long long number = camera.id().toLongLong(&numbered);
        if (!found || (numbered && number > foundNumber)) {
            found = camera;
            foundNumber = numbered ? number : foundNumber;
        }
    }
    return found;
}

bool usable(const QCameraDevice& camera, const std::set<QByteArray>& stale) {
    return !stale.contains(camera.id()) && QMediaDevices::videoInputs().contains(camera);
}

std::set<QByteArray> entriesNamed(const std::string& name) {
    std::set<QByteArray> entries;
    for (const QCameraDevice& camera : QMediaDevices::videoInputs()) {
        if (camera.description().toStdString() == name) {
            entries.insert(camera.id());
        }
    }
    return entries;
}

}  // namespace velvane::QtCameraLookup
