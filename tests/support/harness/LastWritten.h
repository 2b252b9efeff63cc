#pragma once

#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

namespace velvane::testing {

// Dates the file's last write `age` back from now, without following a link; whether it could.
inline bool setLastWrittenAgo(const std::filesystem::path& file,
                              std::chrono::system_clock::duration age) {
    const auto when = std::chrono::system_clock::now() - age;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when.time_since_epoch());
    const timespec time{
        .tv_sec = static_cast<time_t>(seconds.count()),
        .tv_nsec = static_cast<long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch() - seconds)
                .count())};
    const timespec times[2] = {time, time};
    return ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace velvane::testing
