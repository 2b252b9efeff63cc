#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include <gtest/gtest.h>

#include "Velvane/runtime/QtMainQueue.h"

namespace velvane {
namespace {

// Runs the real event loop until `done` holds or a generous deadline passes.
template <typename Condition>
bool runEventsUntil(Condition done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return done();
}

TEST(QtMainQueueTest, RunsDelayedWorkInOrderOfTime) {
    QtMainQueue queue;
    std::vector<int> order;
    queue.after(0.05, nullptr, [&] { order.push_back(2); });
    queue.after(0.0, nullptr, [&] { order.push_back(1); });
    ASSERT_TRUE(runEventsUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(QtMainQueueTest, DropsWorkWhoseContextIsGone) {
    QtMainQueue queue;
    bool ranForGone = false;
    bool ranAfter = false;
    auto context = std::make_unique<QObject>();
    queue.after(0.0, context.get(), [&] { ranForGone = true; });
    queue.repeating(0.01, context.get(), [&] { ranForGone = true; });
    context.reset();
    queue.after(0.03, nullptr, [&] { ranAfter = true; });
    ASSERT_TRUE(runEventsUntil([&] { return ranAfter; }));
    EXPECT_FALSE(ranForGone);
}

TEST(QtMainQueueTest, RepeatsUntilCancelled) {
    QtMainQueue queue;
    int ticks = 0;
    const auto token = queue.repeating(0.01, nullptr, [&] { ++ticks; });
    ASSERT_TRUE(runEventsUntil([&] { return ticks >= 3; }));
    queue.cancel(token);
    const int atCancel = ticks;
    bool later = false;
    queue.after(0.05, nullptr, [&] { later = true; });
    ASSERT_TRUE(runEventsUntil([&] { return later; }));
    EXPECT_EQ(ticks, atCancel);
    queue.cancel(token);
}

}  // namespace
}  // namespace velvane
