#pragma once

#include <QCameraDevice>
#include <optional>
#include <string>
#include <vector>

#include "platform/CaptureDevice.h"

namespace velvane {

// A camera Qt Multimedia lists, with the identifier Velvane knows it by.
struct QtListedCamera {
    CaptureDevice device;
    QCameraDevice camera;
};

// The cameras of Qt Multimedia under identifiers that stay the same from one run to the next.
// Qt numbers cameras in the order it found them during this run; a camera's name is what
// stays, so it is the identifier, with "#2", "#3" ... added for further cameras of one name.
// Called on the GUI thread.
namespace QtCameraList {

std::vector<QtListedCamera> cameras();
std::optional<QtListedCamera> camera(const std::string& uniqueID);
std::optional<QtListedCamera> defaultCamera();

}  // namespace QtCameraList

}  // namespace velvane
