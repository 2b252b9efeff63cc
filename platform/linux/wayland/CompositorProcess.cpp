#include "platform/linux/wayland/CompositorProcess.h"

#include <fstream>
#include <sstream>

#include <sys/socket.h>

namespace velvane::CompositorProcess {

namespace {

// The 22nd field of /proc/PID/stat. The second, the command in parentheses, may hold spaces and
// parentheses itself, so the fields are counted from its last closing parenthesis.
std::string startTime(std::int64_t processID) {
    std::ifstream stat("/proc/" + std::to_string(processID) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return {};
    }
    const auto commandEnd = line.rfind(')');
    if (commandEnd == std::string::npos) {
        return {};
    }
    std::istringstream fields(line.substr(commandEnd + 1));
    std::string field;
    // The fields after the command start with the third, the state.
    for (int index = 3; index <= 22; ++index) {
        if (!(fields >> field)) {
            return {};
        }
    }
    return field;
}

}  // namespace

std::string describe(const std::string& name, std::int64_t processID) {
    if (processID <= 0) {
        return {};
    }
    const std::string started = startTime(processID);
    if (started.empty()) {
        return {};
    }
    return name + " " + std::to_string(processID) + " " + started;
}

std::int64_t peerOf(int socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (socket < 0 || getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return 0;
    }
    return credentials.pid;
}

}  // namespace velvane::CompositorProcess
