#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/AudioInput.h"
#include "tests/support/fakes/FakeAudioEngine.h"
#include "tests/support/fakes/FakeAudioPlayer.h"
#include "tests/support/fakes/FakeRecording.h"

namespace velvane::testing {

// A microphone, file system for recordings and player that the test scripts: what the
// authorization status is, which input every new engine sees, and which creations fail. The
// user's answer to an access request comes when the test gives it. A player can only be made
// for a file that exists, as a real one reads the file's contents.
class FakeAudioInput : public AudioInput {
  public:
    FakeAudioInput() = default;
    FakeAudioInput(const FakeAudioInput&) = delete;
    FakeAudioInput& operator=(const FakeAudioInput&) = delete;
    ~FakeAudioInput() override = default;

    void setAuthorizationStatus(AudioAuthorizationStatus status) { status_ = status; }
    void setInputFormat(const AudioFormat& format) { inputFormat_ = format; }
    void setEngineStartError(std::optional<AudioError> error) { startError_ = std::move(error); }
    void setFileError(std::optional<AudioError> error) { fileError_ = std::move(error); }
    void setPlayerError(std::optional<AudioError> error) { playerError_ = std::move(error); }

    // Answers every request not answered yet, on the test's thread.
    void answerAccessRequests(bool granted);
    std::size_t pendingAccessRequests() const { return accessRequests_.size(); }

    const std::vector<std::shared_ptr<FakeAudioEngine>>& engines() const { return engines_; }
    std::vector<FakeRecording> recordings() const;
    // The player that exists now, if any.
    FakeAudioPlayer* player() const { return player_; }
    std::size_t playersCreated() const { return playersCreated_; }

    AudioAuthorizationStatus authorizationStatus() override { return status_; }
    void requestAccess(std::function<void(bool granted)> completion) override;
    std::shared_ptr<AudioEngine> createEngine() override;
    FileResult createFileForWriting(const std::filesystem::path& location,
                                    const AudioFormat& settings) override;
    PlayerResult createPlayer(const std::filesystem::path& location) override;

  private:
    AudioAuthorizationStatus status_ = AudioAuthorizationStatus::authorized;
    AudioFormat inputFormat_{.channelCount = 1, .sampleRate = 48000};
    std::optional<AudioError> startError_;
    std::optional<AudioError> fileError_;
    std::optional<AudioError> playerError_;

    std::vector<std::function<void(bool)>> accessRequests_;
    std::vector<std::shared_ptr<FakeAudioEngine>> engines_;
    // Files are written from the tap's thread.
    std::shared_ptr<std::mutex> recordingsMutex_ = std::make_shared<std::mutex>();
    std::vector<std::shared_ptr<FakeRecording>> recordings_;
    FakeAudioPlayer* player_ = nullptr;
    std::size_t playersCreated_ = 0;
};

}  // namespace velvane::testing
