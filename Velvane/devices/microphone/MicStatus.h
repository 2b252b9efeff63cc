#pragma once

namespace velvane {

// What the microphone check knows about the default input.
enum class MicStatus { working, silent, noPermission, noInputDevice, unavailable, unknown };

}  // namespace velvane
