#include "platform/linux/audio/PulseAudioEngine.h"

#include <cmath>
#include <cstring>
#include <span>
#include <thread>

#include <pulse/pulseaudio.h>

#include "platform/linux/audio/PulseSources.h"

namespace velvane {

namespace {

bool usable(const std::optional<PulseSource>& source) {
    return source && !source->monitor && source->format.channelCount > 0 &&
           source->format.sampleRate > 0;
}

bool settled(pa_stream* stream) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

std::optional<pa_sample_spec> floatSpec(const AudioFormat& format) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    if (format.channelCount == 0 || format.channelCount > PA_CHANNELS_MAX ||
        !(format.sampleRate >= 1) || format.sampleRate > PA_RATE_MAX) {
        return std::nullopt;
    }
    spec.channels = static_cast<std::uint8_t>(format.channelCount);
    spec.rate = static_cast<std::uint32_t>(std::lround(format.sampleRate));
    return pa_sample_spec_valid(&spec) != 0 ? std::optional(spec) : std::nullopt;
}

}  // namespace

PulseAudioEngine::PulseAudioEngine() = default;

PulseAudioEngine::~PulseAudioEngine() {
    if (!connection_) {
        return;
    }
    {
        const PulseConnection::Lock lock(*connection_);
        closeStream();
    }
    // Before the members go: callbacks of the connection use them.
    connection_->close();
}

PulseConnection& PulseAudioEngine::connection() {
    std::call_once(connected_, [this] {
        connection_ = std::make_unique<PulseConnection>("velvane-audio-input");
        const PulseConnection::Lock lock(*connection_);
        if (connection_->ready()) {
            defaultSource_ = PulseSources::defaultSource(*connection_);
            subscribe();
        }
    });
    return *connection_;
}

void PulseAudioEngine::subscribe() {
    pa_context* context = connection_->context();
    pa_context_set_subscribe_callback(
        context,
        [](pa_context*, pa_subscription_event_type_t event, uint32_t, void* self) {
            const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
            if (facility == PA_SUBSCRIPTION_EVENT_SERVER ||
                facility == PA_SUBSCRIPTION_EVENT_SOURCE) {
                static_cast<PulseAudioEngine*>(self)->checkDefaultSource();
            }
        },
        this);
    pa_operation* operation =
        pa_context_subscribe(context,
                             static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER |
                                                                 PA_SUBSCRIPTION_MASK_SOURCE),
                             nullptr, nullptr);
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

// Asked anew on every change of the server or of a source; only a change of the default
// source itself is reported.
void PulseAudioEngine::checkDefaultSource() {
    pa_operation* operation = pa_context_get_source_info_by_name(
        connection_->context(), "@DEFAULT_SOURCE@",
        [](pa_context*, const pa_source_info* info, int last, void* self) {
            auto* engine = static_cast<PulseAudioEngine*>(self);
            if (last == 0 && info != nullptr) {
                engine->defaultSourceChecked(PulseSources::fromInfo(*info));
            } else if (last < 0) {
                engine->defaultSourceChecked(std::nullopt);
            }
        },
        this);
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

void PulseAudioEngine::defaultSourceChecked(std::optional<PulseSource> source) {
    if (source == defaultSource_) {
        return;
    }
    defaultSource_ = std::move(source);
    notifyObservers();
}

AudioFormat PulseAudioEngine::inputFormat() {
    const PulseConnection::Lock lock(connection());
    const std::optional<PulseSource> source = PulseSources::defaultSource(*connection_);
    return usable(source) ? source->format : AudioFormat{};
}

void PulseAudioEngine::removeTap() {
    const PulseConnection::Lock lock(connection());
    tap_.reset();
    closeStream();
}

void PulseAudioEngine::installTap(std::uint32_t bufferSize, const AudioFormat& format,
                                  TapBlock block) {
    const PulseConnection::Lock lock(connection());
    closeStream();
    tap_ = Tap{bufferSize, format, std::move(block)};
    if (running_ && openStream().has_value()) {
        // The engine stops, as it does when its device goes away.
        running_ = false;
    }
}

std::optional<AudioError> PulseAudioEngine::start() {
    const PulseConnection::Lock lock(connection());
    if (running_) {
        return std::nullopt;
    }
    if (std::optional<AudioError> error = tap_ ? openStream() : checkMicrophone()) {
        return error;
    }
    running_ = true;
    return std::nullopt;
}

bool PulseAudioEngine::isRunning() {
    const PulseConnection::Lock lock(connection());
    return running_;
}

void PulseAudioEngine::stop() {
    const PulseConnection::Lock lock(connection());
    running_ = false;
    closeStream();
}

AudioError PulseAudioEngine::lastError(const char* fallback) const {
    const int code =
        connection_->context() != nullptr ? pa_context_errno(connection_->context()) : PA_OK;
    return {code != PA_OK ? pa_strerror(code) : fallback};
}

std::optional<AudioError> PulseAudioEngine::checkMicrophone() const {
    if (!connection_->ready()) {
        return AudioError{"The sound server cannot be reached."};
    }
    // Without a device the stream would record from the default source, which may be the
    // monitor of an output.
    if (!usable(PulseSources::defaultSource(*connection_))) {
        return AudioError{"There is no microphone."};
    }
    return std::nullopt;
}

std::optional<AudioError> PulseAudioEngine::openStream() {
    if (std::optional<AudioError> error = checkMicrophone()) {
        return error;
    }
    const std::optional<pa_sample_spec> spec = floatSpec(tap_->format);
    if (!spec) {
        return AudioError{"The tap's format has no channels or no sample rate."};
    }
    stream_ = pa_stream_new(connection_->context(), "Microphone check", &*spec, nullptr);
    if (stream_ == nullptr) {
        return lastError("The record stream could not be made.");
    }
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream*, void* self) { static_cast<PulseAudioEngine*>(self)->streamStateChanged(); },
        this);
    pa_stream_set_read_callback(
        stream_,
        [](pa_stream*, size_t, void* self) { static_cast<PulseAudioEngine*>(self)->readStream(); },
        this);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(-1);
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(tap_->bufferSize * pa_frame_size(&*spec));
    // No device: the server's default source, followed when the default changes.
    if (pa_stream_connect_record(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY) < 0 ||
        !connection_->waitFor([this] { return settled(stream_); }, streamLimit) ||
        pa_stream_get_state(stream_) != PA_STREAM_READY) {
        const AudioError error = lastError("The sound server did not open the record stream.");
        closeStream();
        return error;
    }
    chunker_.emplace(tap_->format.channelCount, tap_->bufferSize);
    return std::nullopt;
}

void PulseAudioEngine::closeStream() {
    if (stream_ == nullptr) {
        return;
    }
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
        pa_stream_disconnect(stream_);
    }
    pa_stream_unref(stream_);
    stream_ = nullptr;
    chunker_.reset();
}

void PulseAudioEngine::readStream() {
    while (stream_ != nullptr && pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) {
            return;
        }
        // A hole in the stream carries no data; it is skipped.
        if (data != nullptr && chunker_ && tap_) {
            samples_.resize(bytes / sizeof(float));
            std::memcpy(samples_.data(), data, samples_.size() * sizeof(float));
            chunker_->append(samples_, tap_->block);
        }
        pa_stream_drop(stream_);
    }
}

void PulseAudioEngine::streamStateChanged() {
    connection_->wake();
    if (pa_stream_get_state(stream_) == PA_STREAM_FAILED && running_) {
        // The stream died under the engine: it stops, as when its device goes away.
        running_ = false;
        notifyObservers();
    }
}

AudioEngine::ObserverToken PulseAudioEngine::observeConfigurationChanges(
    ConfigurationHandler handler) {
    const std::lock_guard lock(observersMutex_);
    const ObserverToken token = nextToken_++;
    observers_.emplace(token, std::move(handler));
    // The subscription to the server's changes comes with the connection.
    std::thread([weak = weak_from_this()] {
        if (const std::shared_ptr<PulseAudioEngine> engine = weak.lock()) {
            engine->connection();
        }
    }).detach();
    return token;
}

void PulseAudioEngine::stopObserving(ObserverToken token) {
    const std::lock_guard lock(observersMutex_);
    observers_.erase(token);
}

void PulseAudioEngine::notifyObservers() {
    // Under the lock, so that no handler runs once stopObserving has returned.
    const std::lock_guard lock(observersMutex_);
    for (const auto& [token, handler] : observers_) {
        handler();
    }
}

}  // namespace velvane
