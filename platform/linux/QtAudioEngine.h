#pragma once

#include <QThread>
#include <memory>

#include "platform/AudioEngine.h"
#include "platform/linux/PulseDefaultDevices.h"

namespace velvane {

class QtAudioCapture;

// An audio engine on Qt Multimedia whose input is the server's default source: the capture
// runs on a thread of its own, the engine's audio thread, where the tap is called; the
// engine's calls wait for it there.
class QtAudioEngine : public AudioEngine {
  public:
    explicit QtAudioEngine(std::shared_ptr<const PulseDefaultDevices> server);
    QtAudioEngine(const QtAudioEngine&) = delete;
    QtAudioEngine& operator=(const QtAudioEngine&) = delete;
    // Closes the stream and ends the audio thread; not to be called on that thread.
    ~QtAudioEngine() override;

    AudioFormat inputFormat() override;
    void removeTap() override;
    void installTap(std::uint32_t bufferSize, const AudioFormat& format, TapBlock block) override;
    std::optional<AudioError> start() override;
    bool isRunning() override;
    void stop() override;
    ObserverToken observeConfigurationChanges(ConfigurationHandler handler) override;
    void stopObserving(ObserverToken token) override;

  private:
    // Runs `work` on the audio thread and waits for it.
    template <typename Work>
    void onAudioThread(Work work);

    QThread thread_;
    QtAudioCapture* capture_;
};

}  // namespace velvane
