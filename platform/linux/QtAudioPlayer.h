#pragma once

#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QObject>
#include <filesystem>
#include <memory>

#include "platform/AudioInput.h"
#include "platform/AudioPlayer.h"
#include "platform/linux/DecodedAudio.h"
#include "platform/linux/PulseDefaultDevices.h"

namespace velvane {

// Plays decoded audio through a QAudioSink on the server's default sink, on the GUI thread. The
// file is read whole when the player is made, so it may go away while it plays.
class QtAudioPlayer : public QObject, public AudioPlayer {
  public:
    static AudioInput::PlayerResult create(const std::filesystem::path& location,
                                           std::shared_ptr<const PulseDefaultDevices> server);

    QtAudioPlayer(DecodedAudio audio, std::shared_ptr<const PulseDefaultDevices> server);
    QtAudioPlayer(const QtAudioPlayer&) = delete;
    QtAudioPlayer& operator=(const QtAudioPlayer&) = delete;
    ~QtAudioPlayer() override;

    void setFinishHandler(FinishHandler handler) override { handler_ = std::move(handler); }
    void setVolume(float volume) override;
    // Opens the default output; false when there is none.
    bool prepareToPlay() override;
    bool play() override;

  private:
    void stateChanged(QAudio::State state);
    void finishAfterTheBufferedAudio();
    void finishLater(bool successfully);
    void finish(bool successfully);

    DecodedAudio audio_;
    std::shared_ptr<const PulseDefaultDevices> server_;
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
    float volume_ = 1.0f;
    QElapsedTimer sincePlay_;
    bool draining_ = false;
    bool finished_ = false;
    FinishHandler handler_;
};

}  // namespace velvane
