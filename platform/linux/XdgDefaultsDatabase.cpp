#include "platform/linux/XdgDefaultsDatabase.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/UniqueFd.h"
#include "platform/linux/XdgDirectories.h"

namespace velvane {

namespace {

// Keys name files directly, so only plain file names are accepted; names beginning with a dot
// are kept for the temporary files of pending writes.
bool isPlainFileName(std::string_view key) {
    return !key.empty() && key.front() != '.' && key.find('/') == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> readAll(int fd, std::uintmax_t limit) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > limit) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > limit) {
            return std::nullopt;
        }
    }
}

// A hidden name beside the value's file, completed by mkostemp.
std::string temporaryFileName(std::string_view key) {
    std::string name = ".";
    name.append(key);
    name.append(".XXXXXX");
    return name;
}

bool syncDirectory(const std::filesystem::path& directory) {
    UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

// An existing value that the user cannot both read and write is never replaced: what was
// loaded from it was not its content, so writing would lose it.
bool mayReplace(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode) && ::access(file.c_str(), R_OK | W_OK) == 0;
}

}  // namespace

XdgDefaultsDatabase::XdgDefaultsDatabase(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

XdgDefaultsDatabase XdgDefaultsDatabase::forCurrentUser() {
    return XdgDefaultsDatabase(XdgDirectories::configHome() / "velvane");
}

std::optional<std::filesystem::path> XdgDefaultsDatabase::fileFor(std::string_view key) const {
    if (!isPlainFileName(key)) {
        return std::nullopt;
    }
    return directory_ / std::string(key);
}

std::optional<std::string> XdgDefaultsDatabase::data(std::string_view key) const {
    const auto file = fileFor(key);
    if (!file) {
        return std::nullopt;
    }
    UniqueFd fd(::open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        return std::nullopt;
    }
    return readAll(fd.get(), maximumValueSize);
}

bool XdgDefaultsDatabase::ensureDirectory() const {
    std::error_code error;
    std::filesystem::create_directories(directory_.parent_path(), error);
    if (::mkdir(directory_.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return std::filesystem::is_directory(directory_, error);
}

bool XdgDefaultsDatabase::set(std::string_view key, std::string_view bytes) {
    const auto file = fileFor(key);
    if (!file || !ensureDirectory() || !mayReplace(*file)) {
        return false;
    }
    std::string temporaryName = (directory_ / temporaryFileName(key)).string();
    UniqueFd fd(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return false;
    }
    const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.close() &&
                         ::rename(temporaryName.c_str(), file->c_str()) == 0;
    if (!written) {
        ::unlink(temporaryName.c_str());
        return false;
    }
    // The new value is in place; a failed directory sync only risks it on a power loss.
    syncDirectory(directory_);
    return true;
}

}  // namespace velvane
