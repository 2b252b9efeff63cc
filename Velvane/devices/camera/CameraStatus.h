#pragma once

namespace velvane {

// What the camera check knows about the camera.
enum class CameraStatus { available, noPermission, noCameraFound, unavailable };

}  // namespace velvane
