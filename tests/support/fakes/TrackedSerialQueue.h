#pragma once

#include <QString>
#include <atomic>
#include <cstddef>

#include "Velvane/runtime/ThreadSerialQueue.h"

namespace velvane::testing {

// A serial queue on a thread of its own that tells whether it has run everything sent to it,
// so that a test can wait for it. Header-only: the queue it wraps is the application's.
class TrackedSerialQueue : public BackgroundQueue {
  public:
    explicit TrackedSerialQueue(const QString& label) : queue_(label) {}

    void async(Task task) override {
        ++pending_;
        queue_.async([this, task = std::move(task)] {
            task();
            --pending_;
        });
    }
    bool idle() const { return pending_.load() == 0; }

  private:
    std::atomic<std::size_t> pending_ = 0;
    ThreadSerialQueue queue_;
};

}  // namespace velvane::testing
