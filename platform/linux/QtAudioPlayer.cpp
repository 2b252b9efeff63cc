/*
 * Plays one decoded recording once and reports the outcome to the finish handler. create decodes
 * the file, prepareToPlay opens the sink, and play lets the sink pull from buffer_. The ways to
 * end, by failure, an empty recording or a drained sink, meet in finish, which lets the first
 * outcome through. They reach it by a queued call or a timer, so the handler does not run inside
 * play.
 */
#include "platform/linux/QtAudioPlayer.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/linux/DefaultAudioDevices.h"
#include "platform/linux/SndfileDecoder.h"

namespace velvane {

namespace {

// The sink reports that it has taken every byte, not that they were heard: the playback ends
// when the recording's duration has passed since it began, and this much later for the
// server's own latency.
constexpr std::chrono::milliseconds kOutputLatency{100};

QAudioFormat floatFormat(const AudioFormat& format) {
    QAudioFormat wanted;
    wanted.setChannelCount(static_cast<int>(format.channelCount));
    wanted.setSampleRate(static_cast<int>(std::lround(format.sampleRate)));
    // Has to agree with the samples, which reach the sink as the raw bytes of floats.
    wanted.setSampleFormat(QAudioFormat::Float);
    return wanted;
}

}  // namespace

AudioInput::PlayerResult QtAudioPlayer::create(const std::filesystem::path& location,
                                               std::shared_ptr<const PulseDefaultDevices> server) {
    auto decoded = SndfileDecoder::read(location);
    if (auto* error = std::get_if<AudioError>(&decoded)) {
        return *error;
    }
    return std::make_unique<QtAudioPlayer>(std::get<DecodedAudio>(std::move(decoded)),
                                           std::move(server));
}

// The initializers rely on the members' declaration order: bytes_ copies from audio_, not from the
// moved-out parameter. buffer_ keeps a pointer to bytes_, and sink_ reads from buffer_, so each
// must be declared after the one it uses to be destroyed before it.
QtAudioPlayer::QtAudioPlayer(DecodedAudio audio, std::shared_ptr<const PulseDefaultDevices> server)
    : audio_(std::move(audio)),
      server_(std::move(server)),
      bytes_(reinterpret_cast<const char*>(audio_.samples.data()),
             static_cast<qsizetype>(audio_.samples.size() * sizeof(float))) {
    buffer_.setBuffer(&bytes_);
}

QtAudioPlayer::~QtAudioPlayer() {
    if (sink_) {
        // Disconnected first, so that stopping the sink cannot call stateChanged on a player being
        // destroyed.
        sink_->disconnect(this);
        sink_->stop();
    }
}

void QtAudioPlayer::setVolume(float volume) {
    // Kept even without a sink, for prepareToPlay to apply; 1.5 becomes 1.0.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (sink_) {
        sink_->setVolume(volume_);
    }
}

bool QtAudioPlayer::prepareToPlay() {
    // The output is chosen once: later calls keep the sink, even if the server's default has
    // changed since.
    if (sink_) {
        return true;
    }
    const QAudioDevice output = DefaultAudioDevices::output(*server_);
    if (output.isNull()) {
        return false;
    }
    sink_ = std::make_unique<QAudioSink>(output, floatFormat(audio_.format));
    sink_->setVolume(volume_);
    connect(sink_.get(), &QAudioSink::stateChanged, this,
            [this](QAudio::State state) { stateChanged(state); });
    return buffer_.open(QIODevice::ReadOnly);
}

bool QtAudioPlayer::play() {
    if (!prepareToPlay()) {
        finishLater(false);
        return false;
    }
    // With no frames there is nothing to drain, so the success is reported directly.
    if (audio_.frameCount() == 0) {
        finishLater(true);
        return true;
    }
    // Started before the sink, because finishAfterTheBufferedAudio measures from here.
    sincePlay_.start();
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        finishLater(false);
        return false;
    }
    return true;
}

void QtAudioPlayer::stateChanged(QAudio::State state) {
    // An idle sink with bytes left in the buffer has merely run short; only at the end of the
    // buffer does idle mean that everything was taken.
    if (state == QAudio::IdleState && buffer_.atEnd()) {
        finishAfterTheBufferedAudio();
    } else if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        finishLater(false);
    }
}

void QtAudioPlayer::finishAfterTheBufferedAudio() {
    if (draining_) {
        return;
    }
    draining_ = true;
    // 48000 frames at 48000 Hz last 1000 ms; if the sink goes idle after 800 ms, the end comes 200
    // + 100 = 300 ms later. Fractions of a millisecond round up, and a duration already past
    // leaves just the 100 ms.
    const auto duration = std::chrono::milliseconds(static_cast<long long>(
        std::ceil(static_cast<double>(audio_.frameCount()) * 1000.0 / audio_.format.sampleRate)));
    const auto elapsed = std::chrono::milliseconds(sincePlay_.elapsed());
    const auto remaining = std::max(duration - elapsed, std::chrono::milliseconds(0)) +
                           kOutputLatency;
    QTimer::singleShot(remaining, this, [this] { finish(true); });
}

void QtAudioPlayer::finishLater(bool successfully) {
    QMetaObject::invokeMethod(
        this, [this, successfully] { finish(successfully); }, Qt::QueuedConnection);
}

void QtAudioPlayer::finish(bool successfully) {
    // A failed start can be reported both by play and by stateChanged; the handler hears of it
    // once. The flag is not reset, so a player reports a single playback.
    if (finished_) {
        return;
    }
    finished_ = true;
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
    }
    if (handler_) {
        handler_(successfully);
    }
}

}  // namespace velvane
