#include "tests/support/harness/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <poll.h>

namespace velvane::testing {

namespace {

constexpr int kIntervalMilliseconds = 5;

bool poll(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit,
          bool runEventLoop, const std::function<bool()>& possible = {}) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Looked at after the condition, so that what happened just before an exit counts.
        if (possible && !possible()) {
            return condition();
        }
        if (runEventLoop && QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, kIntervalMilliseconds);
        }
        ::poll(nullptr, 0, kIntervalMilliseconds);
    }
    return true;
}

}  // namespace

bool waitUntilReady(const std::function<bool()>& condition, const std::function<bool()>& possible) {
    return poll(condition, readinessHangLimit, true, possible);
}

bool pollUntilReady(const std::function<bool()>& condition, const std::function<bool()>& possible) {
    return poll(condition, readinessHangLimit, false, possible);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit) {
    return poll(condition, timeLimit, true);
}

bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit) {
    return poll(condition, timeLimit, false);
}

}  // namespace velvane::testing
