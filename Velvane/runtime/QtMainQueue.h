#pragma once

#include <QPointer>
#include <QTimer>
#include <map>

#include "platform/MainQueue.h"

namespace velvane {

// The main queue on Qt's event loop.
class QtMainQueue : public MainQueue {
  public:
    QtMainQueue() = default;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;
    ~QtMainQueue() override;

    void after(double seconds, QObject* context, Task task) override;
    RepeatingToken repeating(double seconds, QObject* context, Task task) override;
    void cancel(RepeatingToken token) override;

  private:
    // A repeating timer lives as a child of its context, so it dies with it.
    std::map<RepeatingToken, QPointer<QTimer>> timers_;
    RepeatingToken nextToken_ = 1;
};

}  // namespace velvane
