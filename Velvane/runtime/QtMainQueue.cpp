#include "Velvane/runtime/QtMainQueue.h"

#include <QCoreApplication>
#include <chrono>

namespace velvane {

namespace {

std::chrono::milliseconds milliseconds(double seconds) {
    return std::chrono::milliseconds(seconds > 0 ? static_cast<long long>(seconds * 1000.0 + 0.5)
                                                 : 0);
}

}  // namespace

QtMainQueue::~QtMainQueue() {
    for (auto& [token, timer] : timers_) {
        delete timer.data();
    }
}

void QtMainQueue::after(double seconds, QObject* context, Task task) {
    QObject* receiver = context != nullptr ? context : QCoreApplication::instance();
    QTimer::singleShot(milliseconds(seconds), receiver, std::move(task));
}

MainQueue::RepeatingToken QtMainQueue::repeating(double seconds, QObject* context, Task task) {
    auto* timer = new QTimer(context != nullptr ? context : QCoreApplication::instance());
    timer->setInterval(milliseconds(seconds));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(task));
    timer->start();
    const RepeatingToken token = nextToken_++;
    timers_.emplace(token, timer);
    return token;
}

void QtMainQueue::cancel(RepeatingToken token) {
    const auto found = timers_.find(token);
    if (found == timers_.end()) {
        return;
    }
    delete found->second.data();
    timers_.erase(found);
}

}  // namespace velvane
