#include "platform/linux/system/JournalSystemLog.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <syslog.h>
#include <unistd.h>

namespace velvane {

namespace {

std::string oneLine(std::string_view line) {
    std::string text(line);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; }, ' ');
    return text;
}

void writeToStandardError(std::string text) {
    text.push_back('\n');
    std::string_view remaining = text;
    while (!remaining.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, remaining.data(), remaining.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        remaining.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void JournalSystemLog::write(std::string_view line) {
    const std::string text = oneLine(line);
    ::syslog(LOG_USER | LOG_NOTICE, "%s", text.c_str());
    writeToStandardError(text);
}

}  // namespace velvane
