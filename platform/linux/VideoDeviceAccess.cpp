/*
 * Tries each node named like a video device with access() and stops at the first that is not
 * refused for lack of permission.
 */
#include "platform/linux/VideoDeviceAccess.h"

#include <cerrno>
#include <regex>
#include <string>
#include <system_error>

#include <unistd.h>

namespace velvane::VideoDeviceAccess {

namespace {

bool isVideoDevice(const std::string& name) {
    // The whole name must match: "video0" does, "video" and "video0a" do not.
    static const std::regex video("video[0-9]+");
    return std::regex_match(name, video);
}

bool deniedByPermission(const std::filesystem::path& device) {
    if (::access(device.c_str(), R_OK | W_OK) == 0) {
        return false;
    }
    // Other failures, such as a node that has just vanished, do not count as denial.
    return errno == EACCES || errno == EPERM;
}

}  // namespace

bool deniedForEveryDevice(const std::filesystem::path& deviceFolder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(deviceFolder, error);
    // A folder that cannot be read proves no denial.
    if (error) {
        return false;
    }
    bool anyDevice = false;
    for (const auto& entry : entries) {
        if (!isVideoDevice(entry.path().filename().string())) {
            continue;
        }
        anyDevice = true;
        if (!deniedByPermission(entry.path())) {
            return false;
        }
    }
    return anyDevice;
}

}  // namespace velvane::VideoDeviceAccess
