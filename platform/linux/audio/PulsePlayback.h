#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/linux/audio/DecodedAudio.h"
#include "platform/linux/audio/PulseConnection.h"

typedef struct pa_stream pa_stream;

namespace velvane {

// One playback of decoded audio on the sound server's default sink, through a PulseAudio
// connection of its own. It is shared by the player, the task that connects and opens the
// stream (which may wait for a server that does not answer), and the connection's thread; so a
// player can let go of it at any time without waiting for the server.
class PulsePlayback {
  public:
    // Told once, on any thread, whether the server played every frame.
    using OutcomeHandler = std::function<void(bool successfully)>;

    PulsePlayback(DecodedAudio audio, float volume);
    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;
    // Not on the connection's thread.
    ~PulsePlayback();

    const DecodedAudio& audio() const { return audio_; }
    void setOutcomeHandler(OutcomeHandler handler);

    // Connects and opens the stream, waiting for the server within the connection's limits;
    // off the GUI thread. Failing to, it tells the outcome as failed.
    void open();
    // Closes the stream, if it is open, and tells no outcome from then on.
    void abandon();

  private:
    // With the connection's lock held.
    bool openStream();
    void closeStream();
    // On the connection's thread.
    void writeStream(std::size_t writable);
    void streamStateChanged();
    void tell(bool successfully);

    const DecodedAudio audio_;
    const float volume_;

    std::mutex mutex_;
    // Guarded by mutex_; abandoned_ also stops a connection that is still being made.
    std::unique_ptr<PulseConnection> connection_;
    bool abandoned_ = false;
    OutcomeHandler handler_;
    bool told_ = false;

    // Guarded by the connection's lock.
    pa_stream* stream_ = nullptr;
    std::size_t written_ = 0;
    bool draining_ = false;
};

}  // namespace velvane
