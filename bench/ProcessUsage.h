#pragma once

#include <optional>

#include <sys/types.h>

namespace velvane::bench {

// What a running process uses, read from /proc: the processor time of all its threads so far
// (utime + stime of /proc/PID/stat) and its resident memory (/proc/PID/status).
struct ProcessUsage {
    double processorSeconds = 0;
    long residentKiB = 0;
    long anonymousKiB = 0;
    long fileKiB = 0;
    long threads = 0;

    // None when the process is gone.
    static std::optional<ProcessUsage> of(pid_t pid);
};

}  // namespace velvane::bench
