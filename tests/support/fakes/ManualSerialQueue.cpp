#include "tests/support/fakes/ManualSerialQueue.h"

namespace velvane::testing {

ManualSerialQueue::~ManualSerialQueue() {
    runAll();
}

void ManualSerialQueue::async(Task task) {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t ManualSerialQueue::runAll() {
    std::size_t ran = 0;
    while (true) {
        Task next;
        {
            const std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                return ran;
            }
            next = std::move(tasks_.front());
            tasks_.pop_front();
        }
        next();
        ++ran;
    }
}

std::size_t ManualSerialQueue::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace velvane::testing
