#include "tests/support/fakes/VirtualMainQueue.h"

#include <algorithm>

namespace velvane::testing {

void VirtualMainQueue::schedule(Scheduled scheduled) {
    const double due = scheduled.due;
    tasks_.emplace(std::make_pair(due, sequence_++), std::move(scheduled));
}

void VirtualMainQueue::after(double seconds, QObject* context, Task task) {
    schedule({clock_.monotonicSeconds() + std::max(seconds, 0.0), context, context != nullptr,
              std::move(task), std::nullopt, 0});
}

MainQueue::RepeatingToken VirtualMainQueue::repeating(double seconds, QObject* context, Task task) {
    const RepeatingToken token = nextToken_++;
    schedule({clock_.monotonicSeconds() + seconds, context, context != nullptr, std::move(task),
              seconds, token});
    return token;
}

void VirtualMainQueue::cancel(RepeatingToken token) {
    std::erase_if(tasks_, [token](const auto& entry) {
        return entry.second.interval && entry.second.token == token;
    });
}

bool VirtualMainQueue::runNextDue(double until) {
    if (tasks_.empty() || tasks_.begin()->first.first > until) {
        return false;
    }
    Scheduled next = std::move(tasks_.begin()->second);
    tasks_.erase(tasks_.begin());
    clock_.advance(std::max(next.due - clock_.monotonicSeconds(), 0.0));
    if (next.hasContext && next.context.isNull()) {
        return true;
    }
    if (next.interval) {
        schedule({next.due + *next.interval, next.context, next.hasContext, next.task,
                  next.interval, next.token});
    }
    next.task();
    return true;
}

void VirtualMainQueue::advance(double seconds) {
    const double until = clock_.monotonicSeconds() + seconds;
    while (runNextDue(until)) {
    }
    clock_.advance(std::max(until - clock_.monotonicSeconds(), 0.0));
}

}  // namespace velvane::testing
