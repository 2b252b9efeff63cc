#include "bench/ProcessUsage.h"

#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace velvane::bench {

namespace {

// utime and stime are the 14th and 15th fields; the command name before them, the second
// field, may hold spaces but ends at the last ')'.
std::optional<double> readProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field <= 13; ++field) {
        fields >> skipped;
    }
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system)) {
        return std::nullopt;
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

std::optional<ProcessUsage> ProcessUsage::of(pid_t pid) {
    const auto seconds = readProcessorSeconds(pid);
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!seconds || !status) {
        return std::nullopt;
    }
    ProcessUsage usage;
    usage.processorSeconds = *seconds;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        if (!(fields >> key >> value)) {
            continue;
        }
        if (key == "VmRSS:") {
            usage.residentKiB = value;
        } else if (key == "RssAnon:") {
            usage.anonymousKiB = value;
        } else if (key == "RssFile:") {
            usage.fileKiB = value;
        } else if (key == "Threads:") {
            usage.threads = value;
        }
    }
    return usage;
}

}  // namespace velvane::bench
