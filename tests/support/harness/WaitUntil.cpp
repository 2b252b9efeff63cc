#include "tests/support/harness/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <poll.h>

namespace velvane::testing {

namespace {

constexpr int kIntervalMilliseconds = 5;

bool poll(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit,
          bool runEventLoop) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (runEventLoop && QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, kIntervalMilliseconds);
        }
        ::poll(nullptr, 0, kIntervalMilliseconds);
    }
    return true;
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit) {
    return poll(condition, timeLimit, true);
}

bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit) {
    return poll(condition, timeLimit, false);
}

}  // namespace velvane::testing
