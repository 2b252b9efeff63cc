#pragma once

#include <functional>

namespace velvane {

// Runs tasks one after the other, in the order they were sent, away from the GUI thread.
class BackgroundQueue {
  public:
    using Task = std::function<void()>;

    virtual ~BackgroundQueue() = default;

    // May be called from any thread.
    virtual void async(Task task) = 0;
};

}  // namespace velvane
