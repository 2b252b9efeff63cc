#pragma once

#include <filesystem>

namespace velvane::CaptureDeviceAccess {

// Whether the folder of sound device nodes (/dev/snd) holds capture devices ("pcmC0D0c" and
// the like) and this process may open none of them for lack of permission. A machine without
// capture devices, or with one that may be opened, gives false.
bool deniedForEveryDevice(const std::filesystem::path& deviceFolder);

}  // namespace velvane::CaptureDeviceAccess
