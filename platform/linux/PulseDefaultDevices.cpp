/*
 * Keeps one PulseAudio connection on a libpulse thread and asks it for the default source and sink
 * on demand. The constructor starts the connection and waits for it to settle; askServer() then
 * sends a question under the mainloop lock and waits outside it for storeAnswer() to fill in the
 * shared answer. Two kinds of lock are in play: libpulse's own guards the context and operations,
 * the mutexes guard what the callbacks hand over. Failures and timeouts end in empty names.
 */
#include "platform/linux/PulseDefaultDevices.h"

#include <chrono>
#include <memory>

#include <pulse/pulseaudio.h>

namespace velvane {

namespace {

// Longest wait in the constructor. A connection that becomes ready later still serves, because
// askServer() checks the state each time.
constexpr std::chrono::seconds kConnectLimit{3};
// Applies to one question. Source and sink are asked separately, so fetching both can take two
// seconds.
constexpr std::chrono::seconds kAnswerLimit{1};

// One question to the server; shared with libpulse's callback, which may outlive a question
// that was given up.
struct ServerAnswer {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    std::string source;
    std::string sink;
};

void storeAnswer(pa_context*, const pa_server_info* info, void* userdata) {
    auto* answer = static_cast<ServerAnswer*>(userdata);
    {
        const std::lock_guard lock(answer->mutex);
        // A null info means the question failed. The names stay empty, but done is still set, so
        // the caller wakes at once instead of waiting out the limit.
        if (info != nullptr) {
            answer->source = info->default_source_name != nullptr ? info->default_source_name : "";
            answer->sink = info->default_sink_name != nullptr ? info->default_sink_name : "";
        }
        answer->done = true;
    }
    // The answer is still alive here even if the waiter has already woken: libpulse runs callbacks
    // with the mainloop locked, and askServer() must take that lock before it lets go of the
    // answer.
    answer->arrived.notify_all();
}

}  // namespace

PulseDefaultDevices::PulseDefaultDevices() {
    mainloop_ = pa_threaded_mainloop_new();
    if (mainloop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_set_name(mainloop_, "velvane-pulse");
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Velvane");
    if (context_ == nullptr) {
        return;
    }
    // Set before connecting, so that no state change is missed. The callback keeps a pointer to
    // this object, which therefore must stay where it is.
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* self) {
            static_cast<PulseDefaultDevices*>(self)->contextStateChanged();
        },
        this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(mainloop_) < 0) {
        return;
    }
    std::unique_lock lock(mutex_);
    // Running into the limit is not treated as an error; the connection attempt simply goes on in
    // the background.
    settled_.wait_for(lock, kConnectLimit, [this] { return connectionSettled_; });
}

PulseDefaultDevices::~PulseDefaultDevices() {
    if (mainloop_ == nullptr) {
        return;
    }
    // Stopping joins libpulse's thread, so the calls below need no lock. It must be called without
    // the mainloop lock held.
    pa_threaded_mainloop_stop(mainloop_);
    if (context_ != nullptr) {
        // Disconnecting changes the state once more; without this, that would call back into an
        // object being destroyed.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(mainloop_);
}

void PulseDefaultDevices::contextStateChanged() {
    const pa_context_state_t state = pa_context_get_state(context_);
    // Failure counts as settled too, so a refused connection ends the constructor's wait early.
    // The steps in between, such as authorizing, are ignored.
    if (state == PA_CONTEXT_READY || state == PA_CONTEXT_FAILED ||
        state == PA_CONTEXT_TERMINATED) {
        {
            const std::lock_guard lock(mutex_);
            connectionSettled_ = true;
        }
        settled_.notify_all();
    }
}

// Must not run on libpulse's thread, which would then wait for an answer only it can deliver.
std::pair<std::string, std::string> PulseDefaultDevices::askServer() const {
    if (context_ == nullptr) {
        return {};
    }
    auto answer = std::make_shared<ServerAnswer>();
    pa_threaded_mainloop_lock(mainloop_);
    pa_operation* operation = pa_context_get_state(context_) == PA_CONTEXT_READY
                                  ? pa_context_get_server_info(context_, storeAnswer, answer.get())
                                  : nullptr;
    // Released before the wait, since the callback cannot run while this thread holds the lock.
    pa_threaded_mainloop_unlock(mainloop_);
    if (operation == nullptr) {
        return {};
    }
    bool done = false;
    {
        std::unique_lock lock(answer->mutex);
        // The flag covers an answer that arrives before the wait begins, whose notification nobody
        // would have heard.
        done = answer->arrived.wait_for(lock, kAnswerLimit, [&] { return answer->done; });
    }
    // Cancelling under libpulse's lock means the callback has either run or never will.
    pa_threaded_mainloop_lock(mainloop_);
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    pa_threaded_mainloop_unlock(mainloop_);
    if (!done) {
        return {};
    }
    const std::lock_guard lock(answer->mutex);
    return {answer->source, answer->sink};
}

}  // namespace velvane
