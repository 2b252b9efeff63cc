#pragma once

#include <QPointer>
#include <map>
#include <optional>

#include "platform/MainQueue.h"
#include "tests/support/fakes/VirtualClock.h"

namespace velvane::testing {

// A main queue on a virtual clock: tasks run only when the test advances time, in the order of
// their due time and then of their scheduling.
class VirtualMainQueue : public MainQueue {
  public:
    explicit VirtualMainQueue(VirtualClock& clock) : clock_(clock) {}

    void after(double seconds, QObject* context, Task task) override;
    RepeatingToken repeating(double seconds, QObject* context, Task task) override;
    void cancel(RepeatingToken token) override;

    // Moves the clock forward, running every task that falls due on the way.
    void advance(double seconds);
    // Runs what is due now without moving the clock.
    void runDue() { advance(0); }
    std::size_t pendingCount() const { return tasks_.size(); }

  private:
    struct Scheduled {
        double due;
        QPointer<QObject> context;
        bool hasContext;
        Task task;
        std::optional<double> interval;
        RepeatingToken token;
    };

    void schedule(Scheduled scheduled);
    bool runNextDue(double until);

    VirtualClock& clock_;
    // Keyed by (due time, sequence number), so equal times keep their scheduling order.
    std::map<std::pair<double, std::uint64_t>, Scheduled> tasks_;
    std::uint64_t sequence_ = 0;
    RepeatingToken nextToken_ = 1;
};

}  // namespace velvane::testing
