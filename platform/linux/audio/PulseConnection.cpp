#include "platform/linux/audio/PulseConnection.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

namespace velvane {

namespace {

bool settled(pa_context* context) {
    const pa_context_state_t state = pa_context_get_state(context);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

}  // namespace

PulseConnection::Lock::Lock(const PulseConnection& connection) : mainloop_(connection.mainloop_) {
    if (mainloop_ != nullptr) {
        pa_threaded_mainloop_lock(mainloop_);
    }
}

PulseConnection::Lock::~Lock() {
    if (mainloop_ != nullptr) {
        pa_threaded_mainloop_unlock(mainloop_);
    }
}

PulseConnection::PulseConnection(const char* name) {
    mainloop_ = pa_threaded_mainloop_new();
    if (mainloop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_set_name(mainloop_, name);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), name);
    if (context_ == nullptr) {
        return;
    }
    pa_context_set_state_callback(
        context_, [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->wake(); },
        this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(mainloop_) < 0) {
        return;
    }
    const Lock lock(*this);
    waitFor([this] { return settled(context_); }, connectLimit);
}

PulseConnection::~PulseConnection() {
    close();
    if (context_ != nullptr) {
        pa_context_unref(context_);
    }
    if (mainloop_ != nullptr) {
        pa_threaded_mainloop_free(mainloop_);
    }
}

void PulseConnection::close() {
    if (mainloop_ == nullptr || closed_) {
        return;
    }
    closed_ = true;
    if (context_ != nullptr) {
        const Lock lock(*this);
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
    }
    pa_threaded_mainloop_stop(mainloop_);
}

bool PulseConnection::ready() const {
    return !closed_ && context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseConnection::answered() const {
    return context_ == nullptr || settled(context_);
}

void PulseConnection::wake() const {
    pa_threaded_mainloop_signal(mainloop_, 0);
}

bool PulseConnection::waitFor(const std::function<bool()>& done,
                              std::chrono::milliseconds limit) const {
    if (context_ == nullptr) {
        return done();
    }
    const pa_usec_t deadline =
        pa_rtclock_now() + static_cast<pa_usec_t>(limit.count()) * PA_USEC_PER_MSEC;
    // A timer on the connection's loop wakes the wait at the deadline.
    pa_time_event* timer = pa_context_rttime_new(
        context_, deadline,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
            static_cast<const PulseConnection*>(self)->wake();
        },
        const_cast<PulseConnection*>(this));
    while (!done() && pa_rtclock_now() < deadline) {
        pa_threaded_mainloop_wait(mainloop_);
    }
    if (timer != nullptr) {
        pa_threaded_mainloop_get_api(mainloop_)->time_free(timer);
    }
    return done();
}

}  // namespace velvane
