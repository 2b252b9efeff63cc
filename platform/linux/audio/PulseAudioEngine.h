#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/AudioEngine.h"
#include "platform/linux/audio/AudioFrameChunker.h"
#include "platform/linux/audio/PulseConnection.h"
#include "platform/linux/audio/PulseSource.h"

typedef struct pa_stream pa_stream;

namespace velvane {

// An audio engine on the sound server's default source, through a PulseAudio connection of
// its own. The connection's thread is the engine's audio thread: the record stream's data
// arrives there, is cut into the tap's buffers and handed to the tap. The stream follows the
// server's default source; a subscription to the server reports a configuration change when
// another source becomes the default, the default goes away or changes its format, and when
// the stream fails. (Qt 6.4's QMediaDevices reports no change of the default source.)
//
// Making an engine costs nothing: it connects on its first input operation, on the thread that
// drives it, or, once someone observes its changes, on a task of its own; so the GUI thread
// that makes and observes it never waits for the server. Made with std::make_shared.
class PulseAudioEngine : public AudioEngine, public std::enable_shared_from_this<PulseAudioEngine> {
  public:
    static constexpr std::chrono::seconds streamLimit{3};

    PulseAudioEngine();
    PulseAudioEngine(const PulseAudioEngine&) = delete;
    PulseAudioEngine& operator=(const PulseAudioEngine&) = delete;
    ~PulseAudioEngine() override;

    // The default source's format; no channels and no rate when it is the monitor of an
    // output, when there is none, or when the server cannot be reached. Starting fails then.
    AudioFormat inputFormat() override;
    void removeTap() override;
    void installTap(std::uint32_t bufferSize, const AudioFormat& format, TapBlock block) override;
    std::optional<AudioError> start() override;
    bool isRunning() override;
    void stop() override;
    ObserverToken observeConfigurationChanges(ConfigurationHandler handler) override;
    void stopObserving(ObserverToken token) override;

  private:
    struct Tap {
        std::uint32_t bufferSize;
        AudioFormat format;
        TapBlock block;
    };

    // Connects on first use; the connection is made once.
    PulseConnection& connection();
    // With the connection's lock held.
    std::optional<AudioError> checkMicrophone() const;
    std::optional<AudioError> openStream();
    void closeStream();
    AudioError lastError(const char* fallback) const;
    // On the connection's thread.
    void subscribe();
    void readStream();
    void streamStateChanged();
    void checkDefaultSource();
    void defaultSourceChecked(std::optional<PulseSource> source);
    void notifyObservers();

    std::once_flag connected_;
    std::unique_ptr<PulseConnection> connection_;
    // Guarded by the connection's lock.
    std::optional<Tap> tap_;
    bool running_ = false;
    pa_stream* stream_ = nullptr;
    std::optional<AudioFrameChunker> chunker_;
    std::vector<float> samples_;
    std::optional<PulseSource> defaultSource_;

    std::mutex observersMutex_;
    std::map<ObserverToken, ConfigurationHandler> observers_;
    ObserverToken nextToken_ = 1;
};

}  // namespace velvane
