#include "tests/support/fakes/FakeAudioEngine.h"

namespace velvane::testing {

FakeAudioEngine::FakeAudioEngine(AudioFormat inputFormat, std::optional<AudioError> startError)
    : inputFormat_(inputFormat), startError_(std::move(startError)) {}

AudioFormat FakeAudioEngine::inputFormat() {
    const std::lock_guard lock(mutex_);
    return inputFormat_;
}

void FakeAudioEngine::removeTap() {
    const std::lock_guard lock(mutex_);
    tap_ = nullptr;
}

void FakeAudioEngine::installTap(std::uint32_t bufferSize, const AudioFormat& format,
                                 TapBlock block) {
    const std::lock_guard lock(mutex_);
    tap_ = std::move(block);
    tapFormat_ = format;
    tapBufferSize_ = bufferSize;
    ++tapInstallCount_;
}

std::optional<AudioError> FakeAudioEngine::start() {
    const std::lock_guard lock(mutex_);
    ++startCount_;
    if (startError_) {
        return startError_;
    }
    running_ = true;
    return std::nullopt;
}

bool FakeAudioEngine::isRunning() {
    const std::lock_guard lock(mutex_);
    return running_;
}

void FakeAudioEngine::stop() {
    const std::lock_guard lock(mutex_);
    running_ = false;
    ++stopCount_;
}

AudioEngine::ObserverToken FakeAudioEngine::observeConfigurationChanges(
    ConfigurationHandler handler) {
    const std::lock_guard lock(mutex_);
    const ObserverToken token = nextToken_++;
    observers_.emplace(token, std::move(handler));
    return token;
}

void FakeAudioEngine::stopObserving(ObserverToken token) {
    const std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void FakeAudioEngine::setInputFormat(const AudioFormat& format) {
    const std::lock_guard lock(mutex_);
    inputFormat_ = format;
}

void FakeAudioEngine::changeConfiguration() {
    const std::lock_guard lock(mutex_);
    for (const auto& [token, handler] : observers_) {
        handler();
    }
}

bool FakeAudioEngine::deliver(const AudioBuffer& buffer) {
    const std::lock_guard lock(mutex_);
    if (!tap_ || !running_) {
        return false;
    }
    tap_(buffer);
    return true;
}

bool FakeAudioEngine::hasTap() const {
    const std::lock_guard lock(mutex_);
    return static_cast<bool>(tap_);
}

std::optional<AudioFormat> FakeAudioEngine::tapFormat() const {
    const std::lock_guard lock(mutex_);
    return tapFormat_;
}

std::uint32_t FakeAudioEngine::tapBufferSize() const {
    const std::lock_guard lock(mutex_);
    return tapBufferSize_;
}

std::size_t FakeAudioEngine::tapInstallCount() const {
    const std::lock_guard lock(mutex_);
    return tapInstallCount_;
}

std::size_t FakeAudioEngine::startCount() const {
    const std::lock_guard lock(mutex_);
    return startCount_;
}

std::size_t FakeAudioEngine::stopCount() const {
    const std::lock_guard lock(mutex_);
    return stopCount_;
}

std::size_t FakeAudioEngine::observerCount() const {
    const std::lock_guard lock(mutex_);
    return observers_.size();
}

}  // namespace velvane::testing
