#pragma once

#include <QAudioDevice>
#include <QAudioSource>
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/AudioEngine.h"
#include "platform/linux/AudioFrameChunker.h"
#include "platform/linux/PulseDefaultDevices.h"

namespace velvane {

// The working part of an audio engine, living on the engine's audio thread: a QAudioSource on
// the default input, read in push mode, converted to float and cut into the tap's buffers,
// which it hands to the tap on that thread. It watches the default input and reports a
// configuration change when another device becomes the default, the default goes away or
// changes its format, or the stream stops for an error. Everything but the observer calls is
// made on its thread.
class QtAudioCapture : public QObject {
  public:
    explicit QtAudioCapture(std::shared_ptr<const PulseDefaultDevices> server);
    QtAudioCapture(const QtAudioCapture&) = delete;
    QtAudioCapture& operator=(const QtAudioCapture&) = delete;
    ~QtAudioCapture() override;

    // Starts watching the default input; called once the capture is on its thread.
    void begin();
    // Closes the stream and stops watching.
    void end();

    AudioFormat inputFormat() const;
    void removeTap();
    void installTap(std::uint32_t bufferSize, const AudioFormat& format,
                    AudioEngine::TapBlock block);
    std::optional<AudioError> start();
    bool isRunning() const { return running_; }
    void stop();

    // From any thread.
    AudioEngine::ObserverToken observe(AudioEngine::ConfigurationHandler handler);
    void stopObserving(AudioEngine::ObserverToken token);

  private:
    struct Tap {
        std::uint32_t bufferSize;
        AudioFormat format;
        AudioEngine::TapBlock block;
    };

    std::optional<AudioError> openSource();
    void closeSource();
    void readAvailable();
    void sourceStateChanged(QAudio::State state);
    void checkDefaultInput();
    void notifyObservers();

    std::shared_ptr<const PulseDefaultDevices> server_;
    QTimer deviceWatch_{this};
    QByteArray defaultInputKey_;
    std::optional<Tap> tap_;
    bool running_ = false;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* stream_ = nullptr;
    QAudioFormat streamFormat_;
    std::optional<AudioFrameChunker> chunker_;
    // Bytes of a frame that has not arrived whole yet.
    QByteArray partialFrame_;
    std::vector<float> samples_;

    std::mutex observersMutex_;
    std::map<AudioEngine::ObserverToken, AudioEngine::ConfigurationHandler> observers_;
    AudioEngine::ObserverToken nextToken_ = 1;
};

}  // namespace velvane
