#include "platform/linux/wayland/sway/SwaySocketPath.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace velvane::SwaySocketPath {

namespace {

namespace fs = std::filesystem;

struct SocketName {
    std::string_view user;
    std::string_view process;
};

bool isNumber(std::string_view text) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// "sway-ipc.UID.PID.sock"
std::optional<SocketName> parse(std::string_view name) {
    constexpr std::string_view prefix = "sway-ipc.";
    constexpr std::string_view suffix = ".sock";
    if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    name.remove_suffix(suffix.size());
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const SocketName parsed{name.substr(0, dot), name.substr(dot + 1)};
    if (!isNumber(parsed.user) || !isNumber(parsed.process)) {
        return std::nullopt;
    }
    return parsed;
}

bool isSocket(const fs::path& path) {
    std::error_code error;
    return fs::is_socket(path, error);
}

bool processRuns(std::string_view processID) {
    std::error_code error;
    return fs::exists(fs::path("/proc") / processID, error);
}

}  // namespace

std::string locate(const std::string& given) {
    const fs::path path(given);
    const std::string givenName = path.filename().string();
    const auto pattern = parse(givenName);
    if (isSocket(path) || !pattern) {
        return given;
    }
    std::error_code error;
    std::optional<fs::path> newest;
    fs::file_time_type newestTime;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        const auto candidate = parse(name);
        if (!candidate || candidate->user != pattern->user || !processRuns(candidate->process) ||
            !isSocket(entry.path())) {
            continue;
        }
        std::error_code timeError;
        const auto written = fs::last_write_time(entry.path(), timeError);
        if (!timeError && (!newest || written > newestTime)) {
            newest = entry.path();
            newestTime = written;
        }
    }
    return newest ? newest->string() : given;
}

}  // namespace velvane::SwaySocketPath
