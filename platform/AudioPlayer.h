#pragma once

#include <functional>

namespace velvane {

// Plays what an audio file held when the player was made. Used on the GUI thread.
class AudioPlayer {
  public:
    using FinishHandler = std::function<void(bool successfully)>;

    virtual ~AudioPlayer() = default;

    // Told once when playback ends, also when it could not begin, on the GUI thread and never
    // from within play(). Never called once the player is destroyed.
    virtual void setFinishHandler(FinishHandler handler) = 0;
    // 0 is silent, 1 plays the samples as they are.
    virtual void setVolume(float volume) = 0;
    virtual bool prepareToPlay() = 0;
    virtual bool play() = 0;
};

}  // namespace velvane
