#include "bench/ResidentMapping.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace velvane::bench {

namespace {

// A mapping's first line: address range, permissions, offset, device, inode and the name,
// which is missing for plain anonymous memory.
std::string mappingName(const std::string& header) {
    std::istringstream fields(header);
    std::string skipped;
    for (int field = 0; field < 5; ++field) {
        fields >> skipped;
    }
    std::string name;
    std::getline(fields >> std::ws, name);
    return name.empty() ? "[anonymous]" : name;
}

}  // namespace

std::vector<ResidentMapping> ResidentMapping::largest(pid_t pid, std::size_t count) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, long> byName;
    std::string current;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key.empty()) {
            continue;
        }
        if (key.back() != ':') {
            current = mappingName(line);
            continue;
        }
        long value = 0;
        if (key == "Rss:" && fields >> value) {
            byName[current] += value;
        }
    }
    std::vector<ResidentMapping> mappings;
    for (const auto& [name, kiB] : byName) {
        mappings.push_back({name, kiB});
    }
    std::sort(mappings.begin(), mappings.end(),
              [](const auto& a, const auto& b) { return a.residentKiB > b.residentKiB; });
    mappings.resize(std::min(count, mappings.size()));
    return mappings;
}

}  // namespace velvane::bench
