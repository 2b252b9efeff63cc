#pragma once

#include <QString>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "Velvane/runtime/BackgroundQueue.h"

namespace velvane {

// A serial queue on a thread of its own, named after the queue's label. The thread waits for
// tasks on a condition variable rather than running an event loop, so a task can block on
// the thread without holding up anything but the tasks after it.
class ThreadSerialQueue : public BackgroundQueue {
  public:
    explicit ThreadSerialQueue(const QString& label);
    ThreadSerialQueue(const ThreadSerialQueue&) = delete;
    ThreadSerialQueue& operator=(const ThreadSerialQueue&) = delete;
    // Runs every task sent so far, then ends the thread. Nothing may be sent meanwhile.
    ~ThreadSerialQueue() override;

    void async(Task task) override;

  private:
    void runTasks();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool finishing_ = false;
    std::unique_ptr<QThread> thread_;
};

}  // namespace velvane
