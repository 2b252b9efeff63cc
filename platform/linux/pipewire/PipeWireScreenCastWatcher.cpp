#include "platform/linux/pipewire/PipeWireScreenCastWatcher.h"

#include <algorithm>
#include <ctime>

#include <pipewire/pipewire.h>

#include "platform/linux/pipewire/ScreenCastSession.h"

namespace velvane {

namespace {

using namespace std::chrono_literals;

// Attempts while no daemon answers come further apart, up to the longest wait, so that a
// session without PipeWire costs next to nothing.
constexpr std::chrono::seconds kFirstRetry = 1s;
constexpr std::chrono::seconds kLongestRetry = 8s;
// A zero time would disarm the timer.
constexpr auto kAtOnce = 1ns;

timespec asTimespec(std::chrono::nanoseconds delay) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
    return {.tv_sec = static_cast<std::time_t>(seconds.count()),
            .tv_nsec = static_cast<long>((delay - seconds).count())};
}

}  // namespace

PipeWireScreenCastWatcher::PipeWireScreenCastWatcher(SystemLog& log) : log_(log) {
    if (!startLoop()) {
        state_.store(ScreenCastState::unreachable);
    }
}

PipeWireScreenCastWatcher::~PipeWireScreenCastWatcher() {
    if (loop_ == nullptr) {
        return;
    }
    pw_thread_loop_stop(loop_);
    session_.reset();
    if (retryTimer_ != nullptr) {
        pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), retryTimer_);
    }
    if (context_ != nullptr) {
        pw_context_destroy(context_);
    }
    pw_thread_loop_destroy(loop_);
}

// The first connection is tried on the loop thread too, so that making the watcher never waits
// for the daemon.
bool PipeWireScreenCastWatcher::startLoop() {
    // May be called any number of times; never undone, as other PipeWire clients of the process
    // (GStreamer's) share what it sets up.
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("velvane-screencast", nullptr);
    if (loop_ == nullptr) {
        return false;
    }
    pw_loop* loop = pw_thread_loop_get_loop(loop_);
    context_ = pw_context_new(loop, nullptr, 0);
    retryTimer_ = context_ == nullptr ? nullptr : pw_loop_add_timer(loop, onRetry, this);
    if (retryTimer_ == nullptr) {
        return false;
    }
    retryAfter(kAtOnce);
    return pw_thread_loop_start(loop_) == 0;
}

void PipeWireScreenCastWatcher::onRetry(void* data, std::uint64_t) {
    static_cast<PipeWireScreenCastWatcher*>(data)->reconnect();
}

void PipeWireScreenCastWatcher::reconnect() {
    session_.reset();
    session_ = ScreenCastSession::connect(
        context_,
        {.onProducers =
             [this](bool producerPresent) {
                 state_.store(producerPresent ? ScreenCastState::casting : ScreenCastState::idle);
             },
         .onLost =
             [this] {
                 state_.store(ScreenCastState::unreachable);
                 retryAfter(kAtOnce);
             }});
    if (session_ == nullptr) {
        state_.store(ScreenCastState::unreachable);
        retryAfter(retryInterval_);
        retryInterval_ = std::min(retryInterval_ * 2, kLongestRetry);
        return;
    }
    retryInterval_ = kFirstRetry;
    state_.store(ScreenCastState::idle);
}

void PipeWireScreenCastWatcher::retryAfter(std::chrono::nanoseconds delay) {
    timespec value = asTimespec(delay);
    pw_loop_update_timer(pw_thread_loop_get_loop(loop_), retryTimer_, &value, nullptr, false);
}

bool PipeWireScreenCastWatcher::isPresent() {
    const ScreenCastState state = state_.load();
    reportConnection(state);
    return state == ScreenCastState::casting;
}

void PipeWireScreenCastWatcher::reportConnection(ScreenCastState state) {
    if (state == ScreenCastState::unreachable && !reportedUnreachable_) {
        log_.write(sawConnection_ ? "Velvane: se perdió la conexión con PipeWire; se reintentará"
                                  : "Velvane: PipeWire no está disponible; se reintentará");
        reportedUnreachable_ = true;
    } else if (state == ScreenCastState::idle || state == ScreenCastState::casting) {
        if (reportedUnreachable_) {
            log_.write("Velvane: conectado con PipeWire");
        }
        reportedUnreachable_ = false;
        sawConnection_ = true;
    }
}

}  // namespace velvane
