/*
 * Tells whether permission alone bars this process from the device nodes whose names match a
 * caller's pattern. The walk ends at the first match that is not denied: with one node denied and
 * the next accessible, the result is false. No match at all gives false too.
 */
#include "platform/linux/DeviceNodeAccess.h"

#include <cerrno>
#include <regex>
#include <string>
#include <system_error>

#include <unistd.h>

namespace velvane::DeviceNodeAccess {

namespace {

bool deniedByPermission(const std::filesystem::path& device) {
    if (::access(device.c_str(), R_OK | W_OK) == 0) {
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

}  // namespace

bool deniedForEveryDevice(const std::filesystem::path& deviceFolder, std::string_view namePattern) {
    // The pattern must fit the whole file name: "video[0-9]+" takes "video0" but not "video0x". A
    // malformed pattern throws std::regex_error before the folder is read.
    const std::regex deviceName{std::string(namePattern)};
    std::error_code error;
    std::filesystem::directory_iterator entries(deviceFolder, error);
    if (error) {
        return false;
    }
    bool anyDevice = false;
    for (const auto& entry : entries) {
        if (!std::regex_match(entry.path().filename().string(), deviceName)) {
            continue;
        }
        anyDevice = true;
        if (!deniedByPermission(entry.path())) {
            return false;
        }
    }
    return anyDevice;
}

}  // namespace velvane::DeviceNodeAccess
