#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/AudioPlayer.h"

namespace velvane::testing {

// A player that does nothing until the test ends its playback. It tells its maker when it is
// destroyed, so that the test can only end a playback that still exists.
class FakeAudioPlayer : public AudioPlayer {
  public:
    FakeAudioPlayer(std::filesystem::path location,
                    std::function<void(FakeAudioPlayer*)> onDestroyed);
    FakeAudioPlayer(const FakeAudioPlayer&) = delete;
    FakeAudioPlayer& operator=(const FakeAudioPlayer&) = delete;
    ~FakeAudioPlayer() override;

    void setFinishHandler(FinishHandler handler) override { handler_ = std::move(handler); }
    void setVolume(float volume) override { volume_ = volume; }
    bool prepareToPlay() override;
    bool play() override;

    // Ends the playback as the system would; nothing when no handler is set.
    void finish(bool successfully);

    const std::filesystem::path& location() const { return location_; }
    std::optional<float> volume() const { return volume_; }
    bool prepared() const { return prepared_; }
    bool playing() const { return playing_; }

  private:
    std::filesystem::path location_;
    std::function<void(FakeAudioPlayer*)> onDestroyed_;
    FinishHandler handler_;
    std::optional<float> volume_;
    bool prepared_ = false;
    bool playing_ = false;
};

}  // namespace velvane::testing
