#pragma once

#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>

namespace velvane::testing {

// Watches the event loop of the thread that makes it (the GUI thread) from a thread of its own:
// a timer of the watched thread beats every few milliseconds, and the watcher measures, for every
// gap between two beats, how long the watched thread slept in the kernel meanwhile, as it does
// while it waits on a lock, a pipe or a socket. A thread that computes is not waiting; a thread
// whose loop runs beats in time. The test names the step it takes, so that the longest wait can
// be told with the step that made it.
class GuiThreadStallWatch {
  public:
    struct Wait {
        std::chrono::milliseconds length{0};
        std::string step;
    };

    // `rescue` is called on the watcher's thread once a single wait passes `rescueAfter`, so that
    // a test can release what the thread waits for instead of hanging.
    GuiThreadStallWatch(std::chrono::milliseconds rescueAfter, std::function<void()> rescue);
    GuiThreadStallWatch(const GuiThreadStallWatch&) = delete;
    GuiThreadStallWatch& operator=(const GuiThreadStallWatch&) = delete;
    ~GuiThreadStallWatch();

    // Called on the watched thread before each step.
    void step(std::string name);
    Wait longestWait() const;

  private:
    void watch();
    bool watchedThreadSleeps() const;
    void endGap(std::chrono::steady_clock::duration sleeping);

    const pid_t watchedThread_;
    const std::chrono::milliseconds rescueAfter_;
    const std::function<void()> rescue_;
    QTimer beat_;
    std::atomic<std::int64_t> lastBeat_;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    std::string step_;
    Wait longest_;
    std::thread watcher_;
};

}  // namespace velvane::testing
