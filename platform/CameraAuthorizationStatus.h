#pragma once

namespace velvane {

// Whether the user lets this application use the camera. `other` stands for any answer of the
// system that none of the four known ones covers.
enum class CameraAuthorizationStatus { notDetermined, restricted, denied, authorized, other };

}  // namespace velvane
