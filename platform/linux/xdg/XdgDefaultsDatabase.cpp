#include "platform/linux/xdg/XdgDefaultsDatabase.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/system/RegularFile.h"
#include "platform/linux/system/ReplacementTemporaries.h"
#include "platform/linux/system/UniqueFd.h"
#include "platform/linux/xdg/XdgDirectories.h"

namespace velvane {

namespace {

// Keys name files directly, so only plain file names are accepted; names beginning with a dot
// are kept for the temporary files of pending writes.
bool isPlainFileName(std::string_view key) {
    return !key.empty() && key.front() != '.' && key.find('/') == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

// Without blocking: opening a FIFO put in place of a value would otherwise wait for a writer
// that may never come. Only regular files are then read.
int openForReading(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

bool syncDirectory(const std::filesystem::path& directory) {
    UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

// Regular files only, and none larger than `limit`.
bool isCopyableFile(int fd, std::uintmax_t limit) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
           static_cast<std::uintmax_t>(status.st_size) <= limit;
}

// Copies what is left of `from` to `to`; false on an error or when more than `limit` bytes come.
bool copyAll(int from, int to, std::uintmax_t limit) {
    char buffer[65536];
    std::uintmax_t copied = 0;
    while (true) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            return true;
        }
        copied += static_cast<std::uintmax_t>(count);
        if (copied > limit ||
            !writeAll(to, std::string_view(buffer, static_cast<std::size_t>(count)))) {
            return false;
        }
    }
}

constexpr std::string_view setAsideMarker = ".damaged-";
constexpr std::string_view timeStampPattern = "00000000-000000.000";
// Past this many names taken in a row the set-aside gives up.
constexpr unsigned maximumNameAttempts = 1000;

// YYYYMMDD-HHMMSS.mmm in UTC.
std::string utcTimeStamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto milliseconds = floor<std::chrono::milliseconds>(time);
    const auto day = floor<days>(milliseconds);
    const year_month_day date{day};
    const hh_mm_ss clock{milliseconds - day};
    char text[32];
    std::snprintf(
        text, sizeof text, "%04d%02u%02u-%02d%02d%02d.%03d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

bool isTimeStamp(std::string_view text) {
    if (text.size() != timeStampPattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool matches = timeStampPattern[i] == '0' ? text[i] >= '0' && text[i] <= '9'
                                                        : text[i] == timeStampPattern[i];
        if (!matches) {
            return false;
        }
    }
    return true;
}

std::string setAsideName(std::string_view key, std::string_view timeStamp, unsigned attempt) {
    std::string name(key);
    name.append(setAsideMarker);
    name.append(timeStamp);
    if (attempt > 1) {
        name.append("-").append(std::to_string(attempt));
    }
    return name;
}

// Orders set-aside copies by time: their time stamp, then their attempt number.
using SetAsideOrder = std::pair<std::string, unsigned>;

// Where the set-aside copy of `key` named `name` falls in time; none for any other name.
std::optional<SetAsideOrder> setAsideOrder(std::string_view name, std::string_view key) {
    if (!name.starts_with(key) || !name.substr(key.size()).starts_with(setAsideMarker)) {
        return std::nullopt;
    }
    name.remove_prefix(key.size() + setAsideMarker.size());
    const std::string_view timeStamp = name.substr(0, timeStampPattern.size());
    if (!isTimeStamp(timeStamp)) {
        return std::nullopt;
    }
    name.remove_prefix(timeStamp.size());
    if (name.empty()) {
        return std::pair{std::string(timeStamp), 1U};
    }
    unsigned attempt = 0;
    const char* end = name.data() + name.size();
    if (name.front() != '-' || name.size() < 2 ||
        std::from_chars(name.data() + 1, end, attempt).ptr != end || attempt < 2) {
        return std::nullopt;
    }
    return std::pair{std::string(timeStamp), attempt};
}

// Renames `from` to `to` unless `to` exists; errno is EEXIST when it does.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // This file system cannot rename without replacing: check first, leaving a short race with
    // another process setting the same key aside in the same millisecond.
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::filesystem::path> moveToFreeSetAsideName(const std::filesystem::path& from,
                                                            const std::filesystem::path& directory,
                                                            std::string_view key,
                                                            std::string_view timeStamp,
                                                            unsigned firstAttempt) {
    for (unsigned attempt = firstAttempt; attempt < firstAttempt + maximumNameAttempts; ++attempt) {
        std::filesystem::path copy = directory / setAsideName(key, timeStamp, attempt);
        if (renameWithoutReplacing(from, copy)) {
            return copy;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Writes what is left of `source` to a new set-aside copy of `key`, atomically like a value.
std::optional<std::filesystem::path> writeSetAsideCopy(int source,
                                                       const std::filesystem::path& directory,
                                                       std::string_view key,
                                                       std::string_view timeStamp,
                                                       unsigned firstAttempt) {
    std::string temporaryName;
    const UniqueFd fd = ReplacementTemporaries::create(directory, key, temporaryName);
    if (!fd.valid()) {
        return std::nullopt;
    }
    // Moved into place while still open, so that it stays locked until then.
    const bool written = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 &&
                         copyAll(source, fd.get(), XdgDefaultsDatabase::maximumSetAsideSize) &&
                         ::fsync(fd.get()) == 0;
    auto copy = written
                    ? moveToFreeSetAsideName(temporaryName, directory, key, timeStamp, firstAttempt)
                    : std::nullopt;
    if (!copy) {
        ::unlink(temporaryName.c_str());
        return std::nullopt;
    }
    syncDirectory(directory);
    return copy;
}

std::vector<std::pair<SetAsideOrder, std::filesystem::path>> setAsideCopiesNewestFirst(
    const std::filesystem::path& directory, std::string_view key) {
    std::vector<std::pair<SetAsideOrder, std::filesystem::path>> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (auto order = setAsideOrder(entry.path().filename().native(), key)) {
            copies.emplace_back(std::move(*order), entry.path());
        }
    }
    std::sort(copies.begin(), copies.end(), std::greater<>());
    return copies;
}

// A new copy within the same millisecond is numbered after every copy already there, so that it
// sorts as the newest even when older numbers have been removed.
unsigned nextSetAsideAttempt(const std::filesystem::path& directory, std::string_view key,
                             std::string_view timeStamp) {
    unsigned last = 0;
    for (const auto& [order, path] : setAsideCopiesNewestFirst(directory, key)) {
        if (order.first == timeStamp) {
            last = std::max(last, order.second);
        }
    }
    return last + 1;
}

// Keeps `newest` whatever its name, in case the clock went back, and the newest others up to
// `kept` copies in all.
void removeOldSetAsideCopies(const std::filesystem::path& directory, std::string_view key,
                             const std::filesystem::path& newest, std::size_t kept) {
    std::size_t keptSoFar = 1;
    for (const auto& [order, path] : setAsideCopiesNewestFirst(directory, key)) {
        if (path == newest) {
            continue;
        }
        if (keptSoFar < kept) {
            ++keptSoFar;
        } else {
            ::unlink(path.c_str());
        }
    }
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

XdgDefaultsDatabase::XdgDefaultsDatabase(std::filesystem::path directory, const Clock& clock)
    : directory_(std::move(directory)), clock_(&clock) {}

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
    UniqueFd fd(openForReading(*file));
    if (!fd.valid()) {
        return std::nullopt;
    }
    return RegularFile::readOpen(fd.get(), maximumValueSize).bytes;
}

bool XdgDefaultsDatabase::contains(std::string_view key) const {
    const auto file = fileFor(key);
    struct stat status {};
    return file && ::stat(file->c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::chrono::system_clock::time_point XdgDefaultsDatabase::now() const {
    return clock_ != nullptr ? clock_->wallClock() : std::chrono::system_clock::now();
}

std::optional<std::string> XdgDefaultsDatabase::setAside(std::string_view key) {
    const auto file = fileFor(key);
    if (!file) {
        return std::nullopt;
    }
    UniqueFd source(openForReading(*file));
    if (!source.valid() || !isCopyableFile(source.get(), maximumSetAsideSize)) {
        return std::nullopt;
    }
    const std::string timeStamp = utcTimeStamp(now());
    const auto copy = writeSetAsideCopy(source.get(), directory_, key, timeStamp,
                                        nextSetAsideAttempt(directory_, key, timeStamp));
    if (!copy) {
        return std::nullopt;
    }
    removeOldSetAsideCopies(directory_, key, *copy, keptSetAsideCopies);
    return copy->string();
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
    ReplacementTemporaries::removeStale(directory_, isPlainFileName);
    std::string temporaryName;
    const UniqueFd fd = ReplacementTemporaries::create(directory_, key, temporaryName);
    if (!fd.valid()) {
        return false;
    }
    // Renamed while still open, so that the temporary stays locked until it is the value.
    const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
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
