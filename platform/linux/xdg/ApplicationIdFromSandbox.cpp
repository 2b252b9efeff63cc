#include "platform/linux/xdg/ApplicationIdFromSandbox.h"

#include "platform/linux/system/RegularFile.h"

namespace velvane::ApplicationIdFromSandbox {

namespace {

constexpr std::string_view kWhitespace = " \t\r";
// A sandbox's description is a few hundred bytes.
constexpr std::uintmax_t kMaximumInfoSize = 64 * 1024;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

}  // namespace

std::optional<std::string> forProcess(std::int64_t processID) {
    if (processID <= 0) {
        return std::nullopt;
    }
    // The sandboxed process controls its own root, so the file may be anything.
    const RegularFileRead info = RegularFile::read(
        "/proc/" + std::to_string(processID) + "/root/.flatpak-info", kMaximumInfoSize);
    return info.bytes ? fromFlatpakInfo(*info.bytes) : std::nullopt;
}

std::optional<std::string> fromFlatpakInfo(std::string_view text) {
    bool inApplication = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with('[')) {
            inApplication = line == "[Application]";
            continue;
        }
        const auto equals = line.find('=');
        if (inApplication && equals != std::string_view::npos &&
            trimmed(line.substr(0, equals)) == "name") {
            const std::string_view name = trimmed(line.substr(equals + 1));
            return name.empty() ? std::nullopt : std::optional(std::string(name));
        }
    }
    return std::nullopt;
}

}  // namespace velvane::ApplicationIdFromSandbox
