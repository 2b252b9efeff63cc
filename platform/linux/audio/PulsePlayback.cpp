/*
 * Plays decoded samples once and reports a single outcome. open() connects, publishes the
 * connection and opens the stream; libpulse then asks writeStream for data until the samples run
 * out, and a drain reports when they have been played. Failures on the way go through tell(),
 * which lets the first outcome through. Two locks are in use: the connection's for the stream and
 * mutex_ for the handler and the hand-over of the connection. Callbacks take mutex_ while holding
 * the connection's lock, so the reverse order must not occur.
 */
#include "platform/linux/audio/PulsePlayback.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <pulse/pulseaudio.h>

namespace velvane {

namespace {

constexpr std::chrono::seconds kStreamLimit{3};

bool settled(pa_stream* stream) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

}  // namespace

// The volume is a linear factor: 1.4 becomes 1.0.
PulsePlayback::PulsePlayback(DecodedAudio audio, float volume)
    : audio_(std::move(audio)), volume_(std::clamp(volume, 0.0f, 1.0f)) {}

PulsePlayback::~PulsePlayback() {
    if (connection_) {
        {
            const PulseConnection::Lock lock(*connection_);
            closeStream();
        }
        connection_->close();
    }
}

// To be set before open(): an outcome that finds no handler is not kept for later.
void PulsePlayback::setOutcomeHandler(OutcomeHandler handler) {
    const std::lock_guard guard(mutex_);
    handler_ = std::move(handler);
}

void PulsePlayback::open() {
    // Made outside the mutex: connecting may take the connection's whole limit.
    auto connection = std::make_unique<PulseConnection>("velvane-playback");
    // Kept because ownership moves to connection_ below.
    PulseConnection* made = connection.get();
    {
        const std::lock_guard guard(mutex_);
        // Abandoned while connecting: the local connection is closed and freed on return.
        if (abandoned_) {
            return;
        }
        connection_ = std::move(connection);
    }
    bool opened = false;
    {
        const PulseConnection::Lock lock(*made);
        opened = made->ready() && openStream();
    }
    if (!opened) {
        // Told after the connection's lock is released. If a failing stream has already told it,
        // tell() ignores this one.
        tell(false);
    }
}

void PulsePlayback::abandon() {
    PulseConnection* connection = nullptr;
    {
        const std::lock_guard guard(mutex_);
        abandoned_ = true;
        handler_ = nullptr;
        connection = connection_.get();
    }
    // mutex_ is already released here. Holding it while waiting for the connection's lock could
    // deadlock with a callback that is inside tell().
    if (connection != nullptr) {
        const PulseConnection::Lock lock(*connection);
        closeStream();
    }
}

bool PulsePlayback::openStream() {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.channels = static_cast<std::uint8_t>(audio_.format.channelCount);
    spec.rate = static_cast<std::uint32_t>(std::lround(audio_.format.sampleRate));
    if (pa_sample_spec_valid(&spec) == 0) {
        return false;
    }
    stream_ = pa_stream_new(connection_->context(), "Echo test", &spec, nullptr);
    if (stream_ == nullptr) {
        return false;
    }
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream*, void* self) { static_cast<PulsePlayback*>(self)->streamStateChanged(); },
        this);
    pa_stream_set_write_callback(
        stream_,
        [](pa_stream*, size_t writable, void* self) {
            static_cast<PulsePlayback*>(self)->writeStream(writable);
        },
        this);
    pa_cvolume volume;
    // Converts the linear factor to libpulse's cubic scale: 0.5 becomes the cube root 0.794 times
    // 65536, about 52016.
    pa_cvolume_set(&volume, spec.channels, pa_sw_volume_from_linear(volume_));
    // No device: the server's default sink.
    if (pa_stream_connect_playback(stream_, nullptr, nullptr, PA_STREAM_NOFLAGS, &volume, nullptr) <
            0 ||
        !connection_->waitFor([this] { return settled(stream_); }, kStreamLimit) ||
        pa_stream_get_state(stream_) != PA_STREAM_READY) {
        // waitFor also returns true for a failed stream, hence the separate test for the ready
        // state above.
        closeStream();
        return false;
    }
    return true;
}

void PulsePlayback::closeStream() {
    if (stream_ == nullptr) {
        return;
    }
    // Cleared before disconnecting, so that closing does not call back into this object.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
        pa_stream_disconnect(stream_);
    }
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

// With 10000 bytes and 4096 writable at a time, the calls write 4096, 4096 and 1808 bytes, and the
// last one starts the drain. written_ does not pass total, so the subtraction cannot wrap. Audio
// without samples goes straight to the drain.
void PulsePlayback::writeStream(std::size_t writable) {
    const std::size_t total = audio_.samples.size() * sizeof(float);
    const std::size_t count = std::min(writable, total - written_);
    if (count > 0) {
        const auto* bytes = reinterpret_cast<const char*>(audio_.samples.data()) + written_;
        // Without a free callback libpulse copies the bytes.
        if (pa_stream_write(stream_, bytes, count, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            tell(false);
            return;
        }
        written_ += count;
    }
    if (written_ == total && !draining_) {
        // Guards against a second drain if the server asks for more data after the end.
        draining_ = true;
        pa_operation* operation = pa_stream_drain(
            stream_,
            [](pa_stream*, int success, void* self) {
                static_cast<PulsePlayback*>(self)->tell(success != 0);
            },
            this);
        if (operation != nullptr) {
            pa_operation_unref(operation);
        }
    }
}

void PulsePlayback::streamStateChanged() {
    connection_->wake();
    if (pa_stream_get_state(stream_) == PA_STREAM_FAILED) {
        tell(false);
    }
}

// Under the mutex, so that no handler runs once abandon() has returned.
void PulsePlayback::tell(bool successfully) {
    // The mutex is not recursive, so the handler must not call abandon() or setOutcomeHandler()
    // itself.
    const std::lock_guard guard(mutex_);
    if (told_ || !handler_) {
        return;
    }
    told_ = true;
    handler_(successfully);
}

}  // namespace velvane
