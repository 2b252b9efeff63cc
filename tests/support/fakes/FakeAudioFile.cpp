#include "tests/support/fakes/FakeAudioFile.h"

#include <fstream>

namespace velvane::testing {

FakeAudioFile::FakeAudioFile(std::shared_ptr<FakeRecording> recording,
                             std::shared_ptr<std::mutex> mutex)
    : recording_(std::move(recording)), mutex_(std::move(mutex)) {
    std::ofstream(recording_->location, std::ios::binary | std::ios::trunc);
}

FakeAudioFile::~FakeAudioFile() {
    const std::lock_guard lock(*mutex_);
    recording_->closed = true;
}

std::optional<AudioError> FakeAudioFile::write(const AudioBuffer& buffer) {
    const std::lock_guard lock(*mutex_);
    if (recording_->closed) {
        return AudioError{"written after closing"};
    }
    ++recording_->buffers;
    recording_->frames += buffer.frameLength;
    return std::nullopt;
}

}  // namespace velvane::testing
