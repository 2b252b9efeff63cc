#include "platform/linux/xdg/XdgAutostartEntry.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/system/ReplacementTemporaries.h"
#include "platform/linux/system/UniqueFd.h"
#include "platform/linux/xdg/DesktopEntry.h"
#include "platform/linux/xdg/XdgDirectories.h"

namespace velvane {

namespace {

// The characters that oblige an Exec argument to be quoted.
constexpr std::string_view execReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
// The characters that need a backslash inside a quoted Exec argument.
constexpr std::string_view execQuotedEscapes = "\"`$\\";

// The error's text in the "C" locale: the application runs in the user's locale, and the log
// line must be English.
std::string errorText(int error) {
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return english != locale_t{} ? ::strerror_l(error, english) : "error " + std::to_string(error);
}

std::string failure(std::string_view what, const std::filesystem::path& path, int error) {
    std::string text(what);
    text.append(" ").append(path.string()).append(": ").append(errorText(error));
    return text;
}

// The path as one argument of an Exec command line: "%" doubled, quoted when it holds a
// reserved character.
std::string execArgument(std::string_view path) {
    std::string unexpanded;
    for (const char c : path) {
        unexpanded.append(c == '%' ? "%%" : std::string(1, c));
    }
    if (unexpanded.find_first_of(execReservedCharacters) == std::string::npos) {
        return unexpanded;
    }
    std::string quoted = "\"";
    for (const char c : unexpanded) {
        if (execQuotedEscapes.find(c) != std::string_view::npos) {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// The text as the value of a string key: a quoted Exec argument's backslashes are doubled again
// here, as the desktop entry format escapes the value before the command line is split.
std::string stringValue(std::string_view text) {
    std::string value;
    for (const char c : text) {
        switch (c) {
            case '\\':
                value.append("\\\\");
                break;
            case '\n':
                value.append("\\n");
                break;
            case '\t':
                value.append("\\t");
                break;
            case '\r':
                value.append("\\r");
                break;
            default:
                value.push_back(c);
        }
    }
    return value;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncDirectory(const std::filesystem::path& directory) {
    UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

std::optional<std::string> ensureDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return failure("cannot create the folder", directory, error.value());
    }
    return std::nullopt;
}

}  // namespace

XdgAutostartEntry::XdgAutostartEntry(std::filesystem::path executable)
    : executable_(std::move(executable)),
      file_(XdgDirectories::configHome() / "autostart" / fileName) {}

std::filesystem::path XdgAutostartEntry::runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

std::string XdgAutostartEntry::contents() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Velvane\n"
           "Comment=Get ready for a video call and keep private things off a shared screen\n"
           "Exec=" +
           stringValue(execArgument(executable_.native())) +
           "\n"
           "Icon=app.velvane.Velvane\n"
           "X-GNOME-Autostart-enabled=true\n"
           "X-Velvane-Autostart=true\n";
}

bool XdgAutostartEntry::isEnabled() {
    struct stat status {};
    if (::stat(file_.c_str(), &status) != 0) {
        return false;
    }
    const auto entry = DesktopEntry::read(file_);
    return !entry || !entry->hidden;
}

std::optional<std::string> XdgAutostartEntry::setEnabled(bool enabled) {
    return enabled ? write() : remove();
}

std::optional<std::string> XdgAutostartEntry::write() const {
    if (!executable_.is_absolute()) {
        return "the program's path is not absolute: \"" + executable_.string() + "\"";
    }
    const auto directory = file_.parent_path();
    if (auto error = ensureDirectory(directory)) {
        return error;
    }
    ReplacementTemporaries::removeStale(directory,
                                        [](std::string_view name) { return name == fileName; });
    std::string temporaryName;
    const UniqueFd fd = ReplacementTemporaries::create(directory, fileName, temporaryName);
    if (!fd.valid()) {
        return failure("cannot write in", directory, errno);
    }
    // Renamed while still open, so that the temporary stays locked until it is the entry.
    const bool written =
        ::fchmod(fd.get(), 0644) == 0 && writeAll(fd.get(), contents()) && ::fsync(fd.get()) == 0;
    const int writeError = errno;
    if (!written || ::rename(temporaryName.c_str(), file_.c_str()) != 0) {
        const int error = written ? errno : writeError;
        ::unlink(temporaryName.c_str());
        return failure(written ? "cannot replace" : "cannot write", file_, error);
    }
    syncDirectory(directory);
    return std::nullopt;
}

std::optional<std::string> XdgAutostartEntry::remove() const {
    if (::unlink(file_.c_str()) != 0 && errno != ENOENT) {
        return failure("cannot delete", file_, errno);
    }
    return std::nullopt;
}

}  // namespace velvane
