#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "Velvane/runtime/BackgroundQueue.h"

namespace velvane::testing {

// A serial queue whose tasks run on the test's thread when the test says so.
class ManualSerialQueue : public BackgroundQueue {
  public:
    ManualSerialQueue() = default;
    ManualSerialQueue(const ManualSerialQueue&) = delete;
    ManualSerialQueue& operator=(const ManualSerialQueue&) = delete;
    // Runs what is left, as a queue on a thread of its own does before it ends.
    ~ManualSerialQueue() override;

    void async(Task task) override;

    // Runs the tasks in order, and those they send, until none is left; returns how many ran.
    std::size_t runAll();
    std::size_t pendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

}  // namespace velvane::testing
