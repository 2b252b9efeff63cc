#pragma once

#include <QObject>

namespace velvane {

// The namespace carries the enumeration's meta-object, so that the views can name its values.
namespace CameraCheck {
Q_NAMESPACE

// What the camera check knows about the camera.
enum class CameraStatus { available, noPermission, noCameraFound, unavailable };
Q_ENUM_NS(CameraStatus)

}  // namespace CameraCheck

using CameraCheck::CameraStatus;

}  // namespace velvane
