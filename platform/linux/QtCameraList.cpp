/*
 * Lists Qt's cameras with an identifier made from each name, and finds one of them by identifier
 * or as Qt's default. Both searches build the list anew, so they answer for the cameras present at
 * that moment.
 */
#include "platform/linux/QtCameraList.h"

#include <QMediaDevices>
#include <algorithm>
#include <map>

namespace velvane::QtCameraList {

std::vector<QtListedCamera> cameras() {
    std::vector<QtListedCamera> listed;
    std::map<std::string, int> seen;
    for (const QCameraDevice& camera : QMediaDevices::videoInputs()) {
        const std::string name = camera.description().toStdString();
        // Counted afresh in each call, in Qt's order: three cameras named "Cam" become "Cam",
        // "Cam#2" and "Cam#3".
        const int occurrence = ++seen[name];
        std::string uniqueID = occurrence == 1 ? name : name + "#" + std::to_string(occurrence);
        listed.push_back({{std::move(uniqueID), name}, camera});
    }
    return listed;
}

std::optional<QtListedCamera> camera(const std::string& uniqueID) {
    std::vector<QtListedCamera> listed = cameras();
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const QtListedCamera& c) {
        return c.device.uniqueID == uniqueID;
    });
    if (found == listed.end()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QtListedCamera> defaultCamera() {
    const QCameraDevice chosen = QMediaDevices::defaultVideoInput();
    if (chosen.isNull()) {
        return std::nullopt;
    }
    // The default is looked up in the list because its identifier depends on the cameras before
    // it. One that vanished between the two queries gives nothing.
    std::vector<QtListedCamera> listed = cameras();
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&](const QtListedCamera& c) { return c.camera == chosen; });
    if (found == listed.end()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace velvane::QtCameraList
