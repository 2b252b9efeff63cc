/*
 * Tells whether lack of permission is what keeps this process from the capture devices in a
 * folder. Entry names are filtered first, then the kernel is asked about each match until one
 * turns out not to be denied. Nothing is opened, so asking does not occupy a device.
 */
#include "platform/linux/CaptureDeviceAccess.h"

#include <cerrno>
#include <regex>
#include <string>
#include <system_error>

#include <unistd.h>

namespace velvane::CaptureDeviceAccess {

namespace {

bool isCaptureDevice(const std::string& name) {
    static const std::regex capture("pcmC[0-9]+D[0-9]+c");
    return std::regex_match(name, capture);
}

// Read and write are asked for together, so a node that grants only one of them counts as denied.
// Other failures, such as ENOENT for a node that has just gone, do not.
bool deniedByPermission(const std::filesystem::path& device) {
    if (::access(device.c_str(), R_OK | W_OK) == 0) {
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

}  // namespace

bool deniedForEveryDevice(const std::filesystem::path& deviceFolder) {
    std::error_code error;
    // With the error code, a folder that is missing or unreadable gives false here instead of an
    // exception.
    std::filesystem::directory_iterator entries(deviceFolder, error);
    if (error) {
        return false;
    }
    bool anyDevice = false;
    for (const auto& entry : entries) {
        if (!isCaptureDevice(entry.path().filename().string())) {
            continue;
        }
        anyDevice = true;
        if (!deniedByPermission(entry.path())) {
            return false;
        }
    }
    return anyDevice;
}

}  // namespace velvane::CaptureDeviceAccess
