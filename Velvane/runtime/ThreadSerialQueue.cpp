#include "Velvane/runtime/ThreadSerialQueue.h"

namespace velvane {

ThreadSerialQueue::ThreadSerialQueue(const QString& label)
    : thread_(QThread::create([this] { runTasks(); })) {
    thread_->setObjectName(label);
    thread_->start();
}

ThreadSerialQueue::~ThreadSerialQueue() {
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    wake_.notify_one();
    thread_->wait();
    // Taking the lock once more orders the thread's last use of the queue before its end here.
    const std::lock_guard lock(mutex_);
    tasks_.clear();
}

void ThreadSerialQueue::async(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadSerialQueue::runTasks() {
    while (true) {
        Task next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return finishing_ || !tasks_.empty(); });
            if (tasks_.empty()) {
                return;
            }
            next = std::move(tasks_.front());
            tasks_.pop_front();
        }
        next();
    }
}

}  // namespace velvane
