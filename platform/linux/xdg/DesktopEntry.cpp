#include "platform/linux/xdg/DesktopEntry.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/system/UniqueFd.h"
#include "platform/linux/xdg/DesktopEntryParser.h"
#include "platform/linux/xdg/DesktopEntryRead.h"

namespace velvane {

namespace {

bool isUtf8(std::string_view text) {
    // Stateless, so that a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(text));
    return !decoder.hasError();
}

constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kTooLarge = "larger than 1 MiB";
static_assert(DesktopEntry::maximumFileSize == 1024 * 1024, "the log text names the limit");

// The whole file, or none on a read error. A file that grows past the limit while it is read
// counts as too large.
std::optional<std::string> readUpToLimit(int fd, std::uintmax_t expectedSize, bool& tooLarge) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(expectedSize));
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
        if (bytes.size() > DesktopEntry::maximumFileSize) {
            tooLarge = true;
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text) {
    if (!isUtf8(text)) {
        return std::nullopt;
    }
    DesktopEntryParser parser;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        parser.line(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return parser.result();
}

// O_NONBLOCK keeps open() from waiting for a FIFO's writer; the type is checked on the open
// descriptor, so that the file cannot be swapped between the check and the read.
DesktopEntryRead DesktopEntry::readFile(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        return {};
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        return {.entry = std::nullopt, .skipped = kNotRegular};
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > maximumFileSize) {
        return {.entry = std::nullopt, .skipped = kTooLarge};
    }
    bool tooLarge = false;
    const auto text = readUpToLimit(fd.get(), size, tooLarge);
    if (!text) {
        return {.entry = std::nullopt, .skipped = tooLarge ? kTooLarge : ""};
    }
    return {.entry = parse(*text), .skipped = {}};
}

std::optional<DesktopEntry> DesktopEntry::read(const std::filesystem::path& file) {
    return readFile(file).entry;
}

std::string DesktopEntry::localizedName(const DesktopEntryLocale& locale) const {
    for (const std::string& suffix : locale.candidates()) {
        if (const auto found = names.find(suffix); found != names.end()) {
            return found->second;
        }
    }
    const auto unlocalized = names.find("");
    return unlocalized == names.end() ? std::string() : unlocalized->second;
}

}  // namespace velvane
