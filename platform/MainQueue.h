#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

namespace velvane {

// Runs work later on the GUI thread. Work bound to a context object is dropped when the object
// is destroyed before its time comes.
class MainQueue {
  public:
    using Task = std::function<void()>;
    using RepeatingToken = std::uint64_t;

    virtual ~MainQueue() = default;

    virtual void after(double seconds, QObject* context, Task task) = 0;
    // Runs `task` every `seconds` until cancelled or until `context` is destroyed.
    virtual RepeatingToken repeating(double seconds, QObject* context, Task task) = 0;
    virtual void cancel(RepeatingToken token) = 0;
};

}  // namespace velvane
