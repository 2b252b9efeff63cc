#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace velvane::bench {

// Resident memory of a process by what is mapped: a file (a library, a font, a cache) or an
// anonymous kind such as "[heap]", from /proc/PID/smaps. Mappings without a name count as
// "[anonymous]".
struct ResidentMapping {
    std::string name;
    long residentKiB = 0;

    // The `count` largest, largest first.
    static std::vector<ResidentMapping> largest(pid_t pid, std::size_t count);
};

}  // namespace velvane::bench
