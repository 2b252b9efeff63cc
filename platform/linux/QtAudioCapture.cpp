/*
 * Reads the server's default input through Qt and passes it to the tap as float buffers. start()
 * or installTap() opens a source, readyRead drives readAvailable(), and the chunker cuts the
 * samples for the tap's block. Between calls a source is open only while the capture is running
 * and has a tap; either may come first. Separately, a timer compares the default input with the
 * last one seen and tells the observers when it differs, leaving it to them to restart the
 * capture.
 */
#include "platform/linux/QtAudioCapture.h"

#include "platform/linux/DefaultAudioDevices.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace velvane {

namespace {

// Qt 6.4 does not signal changes of its inputs for PulseAudio, so the capture compares the
// server's default with Qt's list of inputs, both kept up to date by the server, this often.
constexpr std::chrono::milliseconds kDeviceWatchInterval{250};

// Sums up what counts as a configuration change, for example "mic/2/48000" for a stereo input at
// 48 kHz. A null device gives an empty key, so losing the last input is a change as well.
QByteArray keyOf(const QAudioDevice& device) {
    if (device.isNull()) {
        return {};
    }
    const QAudioFormat format = device.preferredFormat();
    return device.id() + '/' + QByteArray::number(format.channelCount()) + '/' +
           QByteArray::number(format.sampleRate());
}

AudioError describe(QAudio::Error error) {
    switch (error) {
        case QAudio::OpenError:
            return {"The audio input could not be opened."};
        case QAudio::IOError:
            return {"The audio input could not be read."};
        case QAudio::FatalError:
            return {"The sound server cannot be reached."};
        case QAudio::NoError:
        case QAudio::UnderrunError:
            break;
    }
    return {"The audio input stopped."};
}

QAudioFormat floatFormat(const AudioFormat& format) {
    QAudioFormat wanted;
    wanted.setChannelCount(static_cast<int>(format.channelCount));
    wanted.setSampleRate(static_cast<int>(std::lround(format.sampleRate)));
    wanted.setSampleFormat(QAudioFormat::Float);
    return wanted;
}

}  // namespace

QtAudioCapture::QtAudioCapture(std::shared_ptr<const PulseDefaultDevices> server)
    : server_(std::move(server)) {
    deviceWatch_.setInterval(kDeviceWatchInterval);
    connect(&deviceWatch_, &QTimer::timeout, this, [this] { checkDefaultInput(); });
}

QtAudioCapture::~QtAudioCapture() = default;

void QtAudioCapture::begin() {
    // Records the starting point, so that the first tick does not report the device that was there
    // all along.
    defaultInputKey_ = keyOf(DefaultAudioDevices::input(*server_));
    deviceWatch_.start();
}

void QtAudioCapture::end() {
    // The timer is stopped here, on its own thread, as Qt requires.
    deviceWatch_.stop();
    closeSource();
    running_ = false;
}

AudioFormat QtAudioCapture::inputFormat() const {
    const QAudioDevice device = DefaultAudioDevices::input(*server_);
    if (device.isNull()) {
        return {};
    }
    const QAudioFormat format = device.preferredFormat();
    // Clamped before the conversion: a count of -1 would otherwise become 4294967295 channels.
    return {static_cast<std::uint32_t>(std::max(format.channelCount(), 0)),
            static_cast<double>(std::max(format.sampleRate(), 0))};
}

void QtAudioCapture::removeTap() {
    // The running flag is left alone, so a tap installed later on a running capture starts to
    // receive audio without another start().
    tap_.reset();
    closeSource();
}

void QtAudioCapture::installTap(std::uint32_t bufferSize, const AudioFormat& format,
                                AudioEngine::TapBlock block) {
    closeSource();
    tap_ = Tap{bufferSize, format, std::move(block)};
    // There is no error to return from here; a failed open shows only in isRunning() turning
    // false.
    if (running_ && openSource().has_value()) {
        // The engine stops, as it does when its device goes away.
        running_ = false;
    }
}

std::optional<AudioError> QtAudioCapture::start() {
    if (running_) {
        return std::nullopt;
    }
    // Without a tap nothing is opened. Starting then only checks that an input exists, and
    // installTap() opens the source later.
    if (tap_) {
        if (std::optional<AudioError> error = openSource()) {
            return error;
        }
    } else if (DefaultAudioDevices::input(*server_).isNull()) {
        return AudioError{"There is no audio input."};
    }
    running_ = true;
    return std::nullopt;
}

void QtAudioCapture::stop() {
    running_ = false;
    closeSource();
}

// Needs a tap, and no source still open. On failure everything is closed again, so the caller has
// nothing to undo.
std::optional<AudioError> QtAudioCapture::openSource() {
    const QAudioDevice device = DefaultAudioDevices::input(*server_);
    if (device.isNull()) {
        return AudioError{"There is no audio input."};
    }
    // Written as a negated comparison so that a NaN rate is refused too, along with rates below 1
    // such as 0.5.
    if (tap_->format.channelCount == 0 || !(tap_->format.sampleRate >= 1)) {
        return AudioError{"The tap's format has no channels or no sample rate."};
    }
    source_ = std::make_unique<QAudioSource>(device, floatFormat(tap_->format));
    stream_ = source_->start();
    if (stream_ == nullptr || source_->error() != QAudio::NoError) {
        // Read before closeSource(), which destroys the source that holds the error.
        const AudioError error = describe(source_->error());
        closeSource();
        return error;
    }
    // Taken from the source rather than from the request, because readAvailable() decodes the
    // bytes by it.
    streamFormat_ = source_->format();
    chunker_.emplace(tap_->format.channelCount, tap_->bufferSize);
    partialFrame_.clear();
    connect(stream_, &QIODevice::readyRead, this, [this] { readAvailable(); });
    connect(source_.get(), &QAudioSource::stateChanged, this,
            [this](QAudio::State state) { sourceStateChanged(state); });
    return std::nullopt;
}

void QtAudioCapture::closeSource() {
    if (!source_) {
        return;
    }
    // Disconnected first, so that the stop below does not come back as a state change. The stream
    // belongs to the source and goes with it, hence the pointer is only cleared.
    source_->disconnect(this);
    source_->stop();
    source_.reset();
    stream_ = nullptr;
    chunker_.reset();
    partialFrame_.clear();
}

void QtAudioCapture::readAvailable() {
    if (stream_ == nullptr || !chunker_ || !tap_) {
        return;
    }
    partialFrame_.append(stream_->readAll());
    const int frameBytes = streamFormat_.bytesPerFrame();
    const int sampleBytes = streamFormat_.bytesPerSample();
    if (frameBytes <= 0 || sampleBytes <= 0) {
        return;
    }
    // Only whole frames are passed on. With stereo float a frame has 8 bytes, so 20 bytes give 16
    // to use, or 4 samples, and the last 4 bytes wait for the next read.
    const qsizetype whole = partialFrame_.size() / frameBytes * frameBytes;
    const auto sampleCount = static_cast<std::size_t>(whole / sampleBytes);
    samples_.resize(sampleCount);
    if (streamFormat_.sampleFormat() == QAudioFormat::Float) {
        std::memcpy(samples_.data(), partialFrame_.constData(), sampleCount * sizeof(float));
    } else {
        for (std::size_t i = 0; i < sampleCount; ++i) {
            // Other sample formats are scaled to the float range one by one, where float data can
            // be copied as it is.
            samples_[i] = streamFormat_.normalizedSampleValue(
                partialFrame_.constData() + static_cast<qsizetype>(i) * sampleBytes);
        }
    }
    partialFrame_.remove(0, whole);
    chunker_->append(samples_, tap_->block);
}

void QtAudioCapture::sourceStateChanged(QAudio::State state) {
    // A stop without an error is no failure, and states such as idle leave the stream in place.
    if (state != QAudio::StoppedState || !source_ || source_->error() == QAudio::NoError) {
        return;
    }
    // The stream died under the engine: it stops, as when its device goes away.
    running_ = false;
    // Closed before the observers hear of it, so a handler that calls start() finds no old source
    // in the way.
    closeSource();
    notifyObservers();
}

void QtAudioCapture::checkDefaultInput() {
    QByteArray key = keyOf(DefaultAudioDevices::input(*server_));
    if (key == defaultInputKey_) {
        return;
    }
    // Stored before notifying, so one change is reported once and not again at every tick. The
    // open stream and the running flag are not touched here.
    defaultInputKey_ = std::move(key);
    notifyObservers();
}

AudioEngine::ObserverToken QtAudioCapture::observe(AudioEngine::ConfigurationHandler handler) {
    const std::lock_guard lock(observersMutex_);
    const AudioEngine::ObserverToken token = nextToken_++;
    observers_.emplace(token, std::move(handler));
    return token;
}

void QtAudioCapture::stopObserving(AudioEngine::ObserverToken token) {
    const std::lock_guard lock(observersMutex_);
    observers_.erase(token);
}

// Handlers run on the audio thread, in the order they were registered. The mutex is not recursive,
// so a handler must not register or remove observers itself.
void QtAudioCapture::notifyObservers() {
    // Under the lock, so that no handler runs once stopObserving has returned.
    const std::lock_guard lock(observersMutex_);
    for (const auto& [token, handler] : observers_) {
        handler();
    }
}

}  // namespace velvane
