#pragma once

namespace velvane {

// Whether the user lets this application record from the microphone. `other` stands for any
// answer of the system that none of the four known ones covers.
enum class AudioAuthorizationStatus { notDetermined, restricted, denied, authorized, other };

}  // namespace velvane
