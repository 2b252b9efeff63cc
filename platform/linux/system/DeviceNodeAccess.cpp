#include "platform/linux/system/DeviceNodeAccess.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <regex.h>
#include <unistd.h>

namespace velvane::DeviceNodeAccess {

namespace {

// The device nodes of the folder whose whole name matches. A POSIX regular expression rather
// than std::regex, whose templates would cost this small file most of its build time.
std::vector<std::filesystem::path> devicesNamed(const std::filesystem::path& deviceFolder,
                                                std::string_view namePattern) {
    std::error_code error;
    std::filesystem::directory_iterator entries(deviceFolder, error);
    regex_t expression{};
    const std::string anchored = "^(" + std::string(namePattern) + ")$";
    if (error || ::regcomp(&expression, anchored.c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
        return {};
    }
    std::vector<std::filesystem::path> devices;
    for (const auto& entry : entries) {
        if (::regexec(&expression, entry.path().filename().c_str(), 0, nullptr, 0) == 0) {
            devices.push_back(entry.path());
        }
    }
    ::regfree(&expression);
    return devices;
}

bool deniedByPermission(const std::filesystem::path& device) {
    if (::access(device.c_str(), R_OK | W_OK) == 0) {
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

}  // namespace

bool deniedForEveryDevice(const std::filesystem::path& deviceFolder, std::string_view namePattern) {
    const std::vector<std::filesystem::path> devices = devicesNamed(deviceFolder, namePattern);
    return !devices.empty() && std::all_of(devices.begin(), devices.end(), deniedByPermission);
}

}  // namespace velvane::DeviceNodeAccess
