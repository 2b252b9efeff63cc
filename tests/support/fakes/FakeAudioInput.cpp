#include "tests/support/fakes/FakeAudioInput.h"

#include <utility>

#include "tests/support/fakes/FakeAudioFile.h"

namespace velvane::testing {

void FakeAudioInput::answerAccessRequests(bool granted) {
    const auto requests = std::exchange(accessRequests_, {});
    for (const auto& completion : requests) {
        completion(granted);
    }
}

std::vector<FakeRecording> FakeAudioInput::recordings() const {
    const std::lock_guard lock(*recordingsMutex_);
    std::vector<FakeRecording> copies;
    for (const auto& recording : recordings_) {
        copies.push_back(*recording);
    }
    return copies;
}

void FakeAudioInput::requestAccess(std::function<void(bool granted)> completion) {
    accessRequests_.push_back(std::move(completion));
}

std::shared_ptr<AudioEngine> FakeAudioInput::createEngine() {
    engines_.push_back(std::make_shared<FakeAudioEngine>(inputFormat_, startError_));
    return engines_.back();
}

AudioInput::FileResult FakeAudioInput::createFileForWriting(const std::filesystem::path& location,
                                                            const AudioFormat& settings) {
    if (fileError_) {
        return *fileError_;
    }
    auto recording = std::make_shared<FakeRecording>();
    recording->location = location;
    recording->settings = settings;
    {
        const std::lock_guard lock(*recordingsMutex_);
        recordings_.push_back(recording);
    }
    return std::make_unique<FakeAudioFile>(recording, recordingsMutex_);
}

AudioInput::PlayerResult FakeAudioInput::createPlayer(const std::filesystem::path& location) {
    if (playerError_) {
        return *playerError_;
    }
    if (!std::filesystem::exists(location)) {
        return AudioError{"The file does not exist."};
    }
    ++playersCreated_;
    auto player = std::make_unique<FakeAudioPlayer>(location, [this](FakeAudioPlayer* gone) {
        if (player_ == gone) {
            player_ = nullptr;
        }
    });
    player_ = player.get();
    return player;
}

}  // namespace velvane::testing
