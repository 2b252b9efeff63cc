#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/AudioInput.h"
#include "platform/AudioPlayer.h"
#include "platform/linux/audio/DecodedAudio.h"
#include "platform/linux/audio/PulseConnection.h"

typedef struct pa_stream pa_stream;

namespace velvane {

// Plays decoded audio on the sound server's default sink through a PulseAudio connection of
// its own. Playback ends when the server has played the last frame (the stream is drained),
// when the stream fails, or, should the server stop answering, a little while after the
// recording's length has passed; the end is told on the GUI thread, where the player lives.
// The file is read whole when the player is made, so it may go away while it plays.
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
    // Connects to the server; false when it cannot be reached.
    bool prepareToPlay() override;
    bool play() override;

  private:
    // With the connection's lock held.
    bool openStream();
    void closeStream();
    // On the connection's thread.
    void writeStream(std::size_t writable);
    void streamStateChanged();
    void drained(bool successfully);

    void finishLater(bool successfully);
    void finish(bool successfully);
    // Asked for by name from the connection's thread, with the outcome left under a lock, so
    // that nothing of the player crosses threads through the event queue.
    Q_INVOKABLE void finishWithServerOutcome();

    DecodedAudio audio_;
    float volume_ = 1.0f;
    std::unique_ptr<PulseConnection> connection_;
    // Guarded by the connection's lock.
    pa_stream* stream_ = nullptr;
    std::size_t written_ = 0;
    bool draining_ = false;
    std::mutex outcomeMutex_;
    std::optional<bool> serverOutcome_;
    QTimer watchdog_{this};
    bool finished_ = false;
    FinishHandler handler_;
};

}  // namespace velvane
