#pragma once

#include <QObject>

#include <QtQml/qqmlregistration.h>

#include "Velvane/devices/camera/CameraStatus.h"

// The camera status as the views name it, e.g. CameraCheck.CameraStatus.available: QML reaches
// enumerators that begin in lower case only through their enumeration's name.
namespace velvane::QmlCameraCheck {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(velvane::CameraCheck)
QML_NAMED_ELEMENT(CameraCheck)
}  // namespace velvane::QmlCameraCheck
