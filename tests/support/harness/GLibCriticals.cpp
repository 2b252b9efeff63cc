#include "tests/support/harness/GLibCriticals.h"

#include <mutex>

#include <glib.h>

namespace velvane::testing {

namespace {

std::mutex& recordedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& recorded() {
    static std::vector<std::string> messages;
    return messages;
}

void recordAndPrint(const gchar* domain, GLogLevelFlags level, const gchar* message,
                    gpointer data) {
    if ((level & G_LOG_LEVEL_CRITICAL) != 0) {
        const std::lock_guard lock(recordedMutex());
        recorded().push_back(std::string(domain != nullptr ? domain : "") + ": " +
                             (message != nullptr ? message : ""));
    }
    g_log_default_handler(domain, level, message, data);
}

}  // namespace

void GLibCriticals::watch() {
    static const bool installed = [] {
        g_log_set_default_handler(recordAndPrint, nullptr);
        return true;
    }();
    (void)installed;
}

std::vector<std::string> GLibCriticals::take() {
    const std::lock_guard lock(recordedMutex());
    std::vector<std::string> messages = std::move(recorded());
    recorded().clear();
    return messages;
}

}  // namespace velvane::testing
