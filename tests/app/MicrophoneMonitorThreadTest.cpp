// The monitor's threads for real: its audio queue on a thread of its own and a tap that
// delivers from another, while the GUI thread starts, records, plays and stops. Meant to be
// run under ThreadSanitizer too (tools/tsan).
#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "Velvane/devices/microphone/MicrophoneMonitor.h"
#include "tests/support/fakes/FakeAudioInput.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/fakes/SampleBuffer.h"
#include "tests/support/fakes/TrackedSerialQueue.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane {
namespace {

using std::chrono_literals::operator""s;

constexpr int kRounds = 150;
constexpr int kBuffersPerRound = 12;

// Delivers buffers to the engine of the current run from a thread of its own, so many per
// round, and every few buffers announces a configuration change as a device would.
class TapThread {
  public:
    TapThread() : thread_([this] { run(); }) {}
    TapThread(const TapThread&) = delete;
    TapThread& operator=(const TapThread&) = delete;
    ~TapThread() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void feed(std::shared_ptr<testing::FakeAudioEngine> engine, int buffers) {
        {
            const std::lock_guard lock(mutex_);
            engine_ = std::move(engine);
            budget_ += buffers;
        }
        wake_.notify_one();
    }

  private:
    void run() {
        const testing::SampleBuffer loud = testing::SampleBuffer::constant(1, 1024, 0.5f);
        for (int delivered = 0;; ++delivered) {
            std::shared_ptr<testing::FakeAudioEngine> engine;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return finished_ || budget_ > 0; });
                if (finished_) {
                    return;
                }
                --budget_;
                engine = engine_;
            }
            engine->deliver(loud.view());
            if (delivered % 5 == 0) {
                engine->changeConfiguration();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<testing::FakeAudioEngine> engine_;
    int budget_ = 0;
    bool finished_ = false;
    std::thread thread_;
};

TEST(MicrophoneMonitorThreadTest, RunsRecordingsAndStopsWhileTheTapDeliversFromItsOwnThread) {
    testing::TemporaryDirectory folder;
    testing::FakeAudioInput input;
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    testing::RecordingSystemLog log;
    auto queue = std::make_unique<testing::TrackedSerialQueue>(MicrophoneMonitor::audioQueueLabel);
    testing::TrackedSerialQueue* audioQueue = queue.get();
    auto monitor = std::make_unique<MicrophoneMonitor>(input, mainQueue, log, std::move(queue),
                                                       folder.path() / "velvane-mic-test.caf");
    {
        TapThread tap;
        for (int round = 0; round < kRounds; ++round) {
            monitor->start();
            tap.feed(input.engines().back(), kBuffersPerRound);
            QCoreApplication::processEvents();
            monitor->startEcho();
            QCoreApplication::processEvents();
            mainQueue.advance(3.0);
            if (input.player() != nullptr) {
                input.player()->finish(true);
            }
            monitor->stop();
        }
    }
    ASSERT_TRUE(testing::waitUntil([&] { return audioQueue->idle(); }, 20s));
    QCoreApplication::processEvents();

    EXPECT_EQ(input.engines().size(), static_cast<std::size_t>(kRounds));
    for (const auto& engine : input.engines()) {
        EXPECT_FALSE(engine->hasTap());
        EXPECT_FALSE(engine->isRunning());
        EXPECT_EQ(engine->observerCount(), 0U);
    }
    for (const auto& recording : input.recordings()) {
        EXPECT_TRUE(recording.closed);
    }
    EXPECT_EQ(monitor->level(), 0.0f);
    EXPECT_NE(monitor->echoPhase(), EchoPhase::recording);
    EXPECT_TRUE(log.lines().empty());
    monitor.reset();
}

}  // namespace
}  // namespace velvane
