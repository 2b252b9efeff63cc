#pragma once

#include <filesystem>

namespace velvane::VideoDeviceAccess {

// Whether the folder of device nodes (/dev) holds video devices ("video0" and the like) and
// this process may open none of them for lack of permission. A machine without video devices,
// or with one that may be opened, gives false.
bool deniedForEveryDevice(const std::filesystem::path& deviceFolder);

}  // namespace velvane::VideoDeviceAccess
