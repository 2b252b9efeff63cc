#pragma once

#include <filesystem>
#include <string_view>

namespace velvane::DeviceNodeAccess {

// The names of sound capture nodes in /dev/snd ("pcmC0D0c" and the like).
inline constexpr std::string_view soundCaptureNodes = "pcmC[0-9]+D[0-9]+c";
// The names of video nodes in /dev ("video0" and the like).
inline constexpr std::string_view videoNodes = "video[0-9]+";

// Whether the folder of device nodes holds devices whose whole name matches `namePattern` (a POSIX
// extended regular expression) and this process may open none of them for lack of
// permission. A folder without such devices, or with one that may be opened, gives false.
bool deniedForEveryDevice(const std::filesystem::path& deviceFolder, std::string_view namePattern);

}  // namespace velvane::DeviceNodeAccess
