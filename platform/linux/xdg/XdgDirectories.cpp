#include "platform/linux/xdg/XdgDirectories.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvane::XdgDirectories {

namespace {

std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path passwordDatabaseHome() {
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
        result == nullptr || result->pw_dir == nullptr) {
        return "/";
    }
    return result->pw_dir;
}

std::filesystem::path baseDirectory(const char* variable, const char* fallbackUnderHome) {
    auto fromEnvironment = absoluteFromEnvironment(variable);
    return fromEnvironment.empty() ? home() / fallbackUnderHome : fromEnvironment;
}

// A folder of ours that nobody else can reach, made if missing; never followed through a link.
bool ownPrivateFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return false;
    }
    return (status.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

std::optional<std::filesystem::path> freshTemporaryFolder() {
    std::filesystem::path base = absoluteFromEnvironment("TMPDIR");
    if (base.empty()) {
        base = "/tmp";
    }
    std::string pattern = (base / "velvane-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return std::nullopt;
    }
    return pattern;
}

}  // namespace

std::filesystem::path home() {
    auto fromEnvironment = absoluteFromEnvironment("HOME");
    return fromEnvironment.empty() ? passwordDatabaseHome() : fromEnvironment;
}

std::filesystem::path configHome() {
    return baseDirectory("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path stateHome() {
    return baseDirectory("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path dataHome() {
    return baseDirectory("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> privateRuntimeDirectory() {
    const auto runtime = absoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && ownPrivateFolder(runtime / "velvane")) {
        return runtime / "velvane";
    }
    return freshTemporaryFolder();
}

}  // namespace velvane::XdgDirectories
