#include "platform/linux/audio/PulsePlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <pulse/pulseaudio.h>

#include "platform/linux/audio/SndfileDecoder.h"

namespace velvane {

namespace {

constexpr std::chrono::seconds kStreamLimit{3};
// How long past the recording's length a playback may take before it counts as failed.
constexpr std::chrono::seconds kPlaybackGrace{3};

bool settled(pa_stream* stream) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

}  // namespace

AudioInput::PlayerResult PulsePlayer::create(const std::filesystem::path& location) {
    auto decoded = SndfileDecoder::read(location);
    if (auto* error = std::get_if<AudioError>(&decoded)) {
        return *error;
    }
    auto& audio = std::get<DecodedAudio>(decoded);
    if (audio.format.channelCount > PA_CHANNELS_MAX || audio.format.sampleRate > PA_RATE_MAX) {
        return AudioError{"The recording's format cannot be played."};
    }
    return std::make_unique<PulsePlayer>(std::move(audio));
}

PulsePlayer::PulsePlayer(DecodedAudio audio) : audio_(std::move(audio)) {
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, [this] { finish(false); });
}

PulsePlayer::~PulsePlayer() {
    if (connection_) {
        {
            const PulseConnection::Lock lock(*connection_);
            closeStream();
        }
        connection_->close();
    }
}

void PulsePlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool PulsePlayer::prepareToPlay() {
    if (!connection_) {
        connection_ = std::make_unique<PulseConnection>("velvane-playback");
    }
    const PulseConnection::Lock lock(*connection_);
    return connection_->ready();
}

bool PulsePlayer::play() {
    if (finished_ || stream_ != nullptr) {
        return false;
    }
    if (!prepareToPlay()) {
        finishLater(false);
        return false;
    }
    if (audio_.frameCount() == 0) {
        finishLater(true);
        return true;
    }
    bool opened = false;
    {
        const PulseConnection::Lock lock(*connection_);
        opened = openStream();
    }
    if (!opened) {
        finishLater(false);
        return false;
    }
    const auto length = std::chrono::milliseconds(static_cast<long long>(
        std::ceil(static_cast<double>(audio_.frameCount()) * 1000.0 / audio_.format.sampleRate)));
    watchdog_.start(length + kPlaybackGrace);
    return true;
}

bool PulsePlayer::openStream() {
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
        [](pa_stream*, void* self) { static_cast<PulsePlayer*>(self)->streamStateChanged(); },
        this);
    pa_stream_set_write_callback(
        stream_,
        [](pa_stream*, size_t writable, void* self) {
            static_cast<PulsePlayer*>(self)->writeStream(writable);
        },
        this);
    pa_cvolume volume;
    pa_cvolume_set(&volume, spec.channels, pa_sw_volume_from_linear(volume_));
    // No device: the server's default sink.
    if (pa_stream_connect_playback(stream_, nullptr, nullptr, PA_STREAM_NOFLAGS, &volume, nullptr) <
            0 ||
        !connection_->waitFor([this] { return settled(stream_); }, kStreamLimit) ||
        pa_stream_get_state(stream_) != PA_STREAM_READY) {
        closeStream();
        return false;
    }
    return true;
}

void PulsePlayer::closeStream() {
    if (stream_ == nullptr) {
        return;
    }
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
        pa_stream_disconnect(stream_);
    }
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulsePlayer::writeStream(std::size_t writable) {
    const std::size_t total = audio_.samples.size() * sizeof(float);
    const std::size_t count = std::min(writable, total - written_);
    if (count > 0) {
        const auto* bytes = reinterpret_cast<const char*>(audio_.samples.data()) + written_;
        if (pa_stream_write(stream_, bytes, count, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            drained(false);
            return;
        }
        written_ += count;
    }
    if (written_ == total && !draining_) {
        draining_ = true;
        pa_operation* operation = pa_stream_drain(
            stream_,
            [](pa_stream*, int success, void* self) {
                static_cast<PulsePlayer*>(self)->drained(success != 0);
            },
            this);
        if (operation != nullptr) {
            pa_operation_unref(operation);
        }
    }
}

void PulsePlayer::streamStateChanged() {
    connection_->wake();
    if (pa_stream_get_state(stream_) == PA_STREAM_FAILED) {
        drained(false);
    }
}

void PulsePlayer::drained(bool successfully) {
    {
        const std::lock_guard lock(outcomeMutex_);
        if (serverOutcome_) {
            return;
        }
        serverOutcome_ = successfully;
    }
    // The destructor waits for the connection's lock, held here, before the player goes.
    QMetaObject::invokeMethod(this, "finishWithServerOutcome", Qt::QueuedConnection);
}

void PulsePlayer::finishWithServerOutcome() {
    bool successfully = false;
    {
        const std::lock_guard lock(outcomeMutex_);
        successfully = serverOutcome_.value_or(false);
    }
    finish(successfully);
}

void PulsePlayer::finishLater(bool successfully) {
    QMetaObject::invokeMethod(
        this, [this, successfully] { finish(successfully); }, Qt::QueuedConnection);
}

void PulsePlayer::finish(bool successfully) {
    if (finished_) {
        return;
    }
    finished_ = true;
    watchdog_.stop();
    if (connection_) {
        const PulseConnection::Lock lock(*connection_);
        closeStream();
    }
    if (handler_) {
        handler_(successfully);
    }
}

}  // namespace velvane
