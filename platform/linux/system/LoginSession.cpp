#include "platform/linux/system/LoginSession.h"

#include <cstdlib>
#include <fstream>

namespace velvane::LoginSession {

std::string current() {
    std::ifstream bootFile("/proc/sys/kernel/random/boot_id");
    std::string boot;
    if (!std::getline(bootFile, boot) || boot.empty()) {
        return {};
    }
    const char* session = std::getenv("XDG_SESSION_ID");
    return boot + "/" + (session != nullptr ? session : "");
}

}  // namespace velvane::LoginSession
