#include "platform/linux/audio/PulsePlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <pulse/pulseaudio.h>

#include "platform/linux/audio/SndfileDecoder.h"

namespace velvane {

namespace {

// How long past the recording's length a playback may take before it counts as failed: the
// time to connect and to open the stream, and a margin for the server to drain it.
constexpr std::chrono::seconds kPlaybackGrace =
    PulseConnection::connectLimit + std::chrono::seconds(3) + std::chrono::seconds(3);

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

// The playback may still be waiting for the server; it ends by itself, telling no one.
PulsePlayer::~PulsePlayer() {
    if (playback_) {
        playback_->abandon();
    }
}

void PulsePlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool PulsePlayer::play() {
    if (finished_ || playback_) {
        return false;
    }
    if (audio_.frameCount() == 0) {
        finishLater(true);
        return true;
    }
    const auto length = std::chrono::milliseconds(static_cast<long long>(
        std::ceil(static_cast<double>(audio_.frameCount()) * 1000.0 / audio_.format.sampleRate)));
    playback_ = std::make_shared<PulsePlayback>(std::move(audio_), volume_);
    playback_->setOutcomeHandler([this](bool successfully) {
        QMetaObject::invokeMethod(this, "finishWithServerOutcome", Qt::QueuedConnection,
                                  Q_ARG(bool, successfully));
    });
    std::thread([playback = playback_] { playback->open(); }).detach();
    watchdog_.start(length + kPlaybackGrace);
    return true;
}

void PulsePlayer::finishWithServerOutcome(bool successfully) {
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
    if (playback_) {
        playback_->abandon();
    }
    if (handler_) {
        handler_(successfully);
    }
}

}  // namespace velvane
