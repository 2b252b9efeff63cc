#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>

#include "platform/AudioEngine.h"

namespace velvane::testing {

// An audio engine whose input, start result and configuration changes the test decides, and
// whose tap the test feeds. Safe to drive from several threads.
class FakeAudioEngine : public AudioEngine {
  public:
    FakeAudioEngine(AudioFormat inputFormat, std::optional<AudioError> startError);

    AudioFormat inputFormat() override;
    void removeTap() override;
    void installTap(std::uint32_t bufferSize, const AudioFormat& format, TapBlock block) override;
    std::optional<AudioError> start() override;
    bool isRunning() override;
    void stop() override;
    ObserverToken observeConfigurationChanges(ConfigurationHandler handler) override;
    void stopObserving(ObserverToken token) override;

    // As when another device becomes the default input; tell the observers with
    // changeConfiguration().
    void setInputFormat(const AudioFormat& format);
    void changeConfiguration();
    // Hands the buffer to the tap; false when no tap is installed or the engine is stopped.
    bool deliver(const AudioBuffer& buffer);

    bool hasTap() const;
    // The format and buffer size of the latest tap installed.
    std::optional<AudioFormat> tapFormat() const;
    std::uint32_t tapBufferSize() const;
    std::size_t tapInstallCount() const;
    std::size_t startCount() const;
    std::size_t stopCount() const;
    std::size_t observerCount() const;

  private:
    mutable std::mutex mutex_;
    AudioFormat inputFormat_;
    std::optional<AudioError> startError_;
    bool running_ = false;
    TapBlock tap_;
    std::optional<AudioFormat> tapFormat_;
    std::uint32_t tapBufferSize_ = 0;
    std::size_t tapInstallCount_ = 0;
    std::size_t startCount_ = 0;
    std::size_t stopCount_ = 0;
    std::map<ObserverToken, ConfigurationHandler> observers_;
    ObserverToken nextToken_ = 1;
};

}  // namespace velvane::testing
