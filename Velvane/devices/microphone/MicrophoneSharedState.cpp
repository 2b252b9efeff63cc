#include "Velvane/devices/microphone/MicrophoneSharedState.h"

#include <utility>

namespace velvane {

MicrophoneSharedState::MicrophoneSharedState(QObject& monitor, BackgroundQueue& audioQueue)
    : monitor_(&monitor), audioQueue_(&audioQueue) {}

void MicrophoneSharedState::detach() {
    const std::lock_guard lock(mutex_);
    monitor_ = nullptr;
    audioQueue_ = nullptr;
}

bool MicrophoneSharedState::attached() const {
    const std::lock_guard lock(mutex_);
    return monitor_ != nullptr;
}

void MicrophoneSharedState::postToMonitor(Task task) {
    // Asking under the lock keeps the monitor alive for the call: it detaches before it is
    // destroyed, and the calls already posted to it are discarded with it.
    const std::lock_guard lock(mutex_);
    if (monitor_ == nullptr) {
        return;
    }
    inbox_.push_back(std::move(task));
    if (inbox_.size() == 1) {
        QMetaObject::invokeMethod(monitor_, "drainInbox", Qt::QueuedConnection);
    }
}

std::deque<MicrophoneSharedState::Task> MicrophoneSharedState::takeInbox() {
    const std::lock_guard lock(mutex_);
    return std::exchange(inbox_, {});
}

void MicrophoneSharedState::postToAudioQueue(Task task) {
    const std::lock_guard lock(mutex_);
    if (audioQueue_ != nullptr) {
        audioQueue_->async(std::move(task));
    }
}

MicrophoneSharedState::RunID MicrophoneSharedState::beginRun(std::shared_ptr<AudioEngine> engine) {
    const std::lock_guard lock(mutex_);
    running_ = true;
    engine_ = std::move(engine);
    return ++currentRun_;
}

std::shared_ptr<AudioEngine> MicrophoneSharedState::endRun() {
    const std::lock_guard lock(mutex_);
    running_ = false;
    return std::exchange(engine_, nullptr);
}

bool MicrophoneSharedState::running() const {
    const std::lock_guard lock(mutex_);
    return running_;
}

bool MicrophoneSharedState::isCurrentRun(RunID run) const {
    const std::lock_guard lock(mutex_);
    return running_ && run == currentRun_;
}

std::shared_ptr<AudioEngine> MicrophoneSharedState::engineOf(RunID run) const {
    const std::lock_guard lock(mutex_);
    return running_ && run == currentRun_ ? engine_ : nullptr;
}

void MicrophoneSharedState::setTapFormat(const AudioFormat& format) {
    const std::lock_guard lock(mutex_);
    tapFormat_ = format;
}

std::optional<AudioFormat> MicrophoneSharedState::tapFormat() const {
    const std::lock_guard lock(mutex_);
    return tapFormat_;
}

void MicrophoneSharedState::setRecording(std::unique_ptr<AudioFile> file) {
    RunID run = 0;
    {
        const std::lock_guard lock(mutex_);
        run = currentRun_;
    }
    const std::lock_guard lock(recordingMutex_);
    recording_ = std::move(file);
    recordingRun_ = run;
}

std::unique_ptr<AudioFile> MicrophoneSharedState::takeRecording() {
    const std::lock_guard lock(recordingMutex_);
    return std::exchange(recording_, nullptr);
}

void MicrophoneSharedState::appendToRecording(RunID run, const AudioBuffer& buffer) {
    const std::lock_guard lock(recordingMutex_);
    if (recording_ != nullptr && run == recordingRun_) {
        (void)recording_->write(buffer);
    }
}

}  // namespace velvane
