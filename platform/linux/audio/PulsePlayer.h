#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/AudioInput.h"
#include "platform/AudioPlayer.h"
#include "platform/linux/audio/DecodedAudio.h"
#include "platform/linux/audio/PulsePlayback.h"

namespace velvane {

// Plays decoded audio on the sound server's default sink. Playback ends when the server has
// played the last frame (the stream is drained), when the stream fails, or, should the server
// stop answering, a little while after the connection's limits and the recording's length have
// passed; the end is told on the GUI thread, where the player lives. Connecting and opening the
// stream are done by a task of their own, so the GUI thread never waits for the server. The
// file is read whole when the player is made, so it may go away while it plays.
class PulsePlayer : public QObject, public AudioPlayer {
    Q_OBJECT

  public:
    static AudioInput::PlayerResult create(const std::filesystem::path& location);

    explicit PulsePlayer(DecodedAudio audio);
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;
    ~PulsePlayer() override;

    void setFinishHandler(FinishHandler handler) override { handler_ = std::move(handler); }
    void setVolume(float volume) override;
    // Nothing to prepare: the connection is made when playback begins.
    bool prepareToPlay() override { return !finished_; }
    // Begins playback; whether the server can be reached is told by the finish handler.
    bool play() override;

  private:
    void finishLater(bool successfully);
    void finish(bool successfully);
    // Asked for by name from the playback's threads, so that nothing of the player crosses
    // threads through the event queue.
    Q_INVOKABLE void finishWithServerOutcome(bool successfully);

    DecodedAudio audio_;
    float volume_ = 1.0f;
    std::shared_ptr<PulsePlayback> playback_;
    QTimer watchdog_{this};
    bool finished_ = false;
    FinishHandler handler_;
};

}  // namespace velvane
