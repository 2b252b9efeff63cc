#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/ScreenWatcherQuery.h"
#include "platform/SystemLog.h"
#include "platform/linux/pipewire/ScreenCastState.h"

struct pw_context;
struct pw_thread_loop;
struct spa_source;

namespace velvane {

class ScreenCastSession;

// The screen-watcher query on PipeWire: present while a node produces a screen cast
// (ScreenCastNodeRule). A loop thread of its own follows PipeWire's registry and keeps the
// latest answer where the GUI thread reads it without waiting. Without a daemon the answer is
// false; the thread tries to connect again, after a second and then less and less often up to
// every eight seconds, so a daemon that starts later, or comes back after going away, is found
// without a new watcher.
class PipeWireScreenCastWatcher : public ScreenWatcherQuery {
  public:
    // `log` gets a line, on the thread that asks, when PipeWire is found unreachable and when
    // it answers again.
    explicit PipeWireScreenCastWatcher(SystemLog& log);
    PipeWireScreenCastWatcher(const PipeWireScreenCastWatcher&) = delete;
    PipeWireScreenCastWatcher& operator=(const PipeWireScreenCastWatcher&) = delete;
    // Stops the loop thread and leaves the daemon.
    ~PipeWireScreenCastWatcher() override;

    // Call on one thread, the GUI thread.
    bool isPresent() override;

  private:
    bool startLoop();
    static void onRetry(void* data, std::uint64_t expirations);
    void reconnect();
    void retryAfter(std::chrono::nanoseconds delay);
    void reportConnection(ScreenCastState state);

    SystemLog& log_;
    std::atomic<ScreenCastState> state_{ScreenCastState::connecting};
    // The asking thread's own.
    bool reportedUnreachable_ = false;
    bool sawConnection_ = false;
    // The loop thread's own while it runs.
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    spa_source* retryTimer_ = nullptr;
    // Used on the loop thread only.
    std::chrono::seconds retryInterval_{1};
    std::unique_ptr<ScreenCastSession> session_;
};

}  // namespace velvane
