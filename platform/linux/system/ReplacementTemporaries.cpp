#include "platform/linux/system/ReplacementTemporaries.h"

#include <cerrno>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace velvane {

namespace {

// What mkostemp puts in place of its six X.
constexpr std::size_t uniqueSuffixLength = 6;

bool isUniqueSuffix(std::string_view text) {
    if (text.size() != uniqueSuffixLength) {
        return false;
    }
    for (const char c : text) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> entryNames(int directory) {
    std::vector<std::string> names;
    const int listed = ::dup(directory);
    DIR* stream = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (stream == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return names;
    }
    while (const dirent* entry = ::readdir(stream)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(stream);
    return names;
}

bool lastWrittenBefore(const struct stat& status, std::chrono::system_clock::time_point time) {
    const auto written = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) +
            std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    return written < time;
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The temporary is opened, and so locked, by its inode: the name is then checked to still lead
// to that inode before it goes, so that a file made under the same name meanwhile is left alone.
void removeIfStale(int directory, const std::string& name,
                   std::chrono::system_clock::time_point staleBefore) {
    UniqueFd fd(::openat(directory, name.c_str(),
                         O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || !lastWrittenBefore(status, staleBefore) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    struct stat named {};
    if (::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(status, named)) {
        ::unlinkat(directory, name.c_str(), 0);
    }
}

}  // namespace

UniqueFd ReplacementTemporaries::create(const std::filesystem::path& directory,
                                        std::string_view name, std::string& path) {
    // Appended piece by piece: GCC 12 at -O3 warns of an overlap in "." + name + ...
    std::string fileName = ".";
    fileName.append(name).append(".").append(uniqueSuffixLength, 'X');
    path = (directory / fileName).string();
    UniqueFd fd(::mkostemp(path.data(), O_CLOEXEC));
    // Only a file system without locks refuses; its temporaries still wait out `staleAge`.
    if (fd.valid()) {
        ::flock(fd.get(), LOCK_EX | LOCK_NB);
    }
    return fd;
}

std::string_view ReplacementTemporaries::replacedName(std::string_view temporaryName) {
    const std::size_t affixes = 2 + uniqueSuffixLength;
    if (temporaryName.size() <= affixes || temporaryName.front() != '.') {
        return {};
    }
    const std::size_t dot = temporaryName.size() - uniqueSuffixLength - 1;
    if (temporaryName[dot] != '.' || !isUniqueSuffix(temporaryName.substr(dot + 1))) {
        return {};
    }
    return temporaryName.substr(1, dot - 1);
}

void ReplacementTemporaries::removeStale(const std::filesystem::path& directory,
                                         const std::function<bool(std::string_view name)>& isOurs) {
    const UniqueFd folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return;
    }
    const auto staleBefore = std::chrono::system_clock::now() - staleAge;
    for (const std::string& name : entryNames(folder.get())) {
        const std::string_view replaced = replacedName(name);
        if (!replaced.empty() && isOurs(replaced)) {
            removeIfStale(folder.get(), name, staleBefore);
        }
    }
}

}  // namespace velvane
