#pragma once

#include <filesystem>
#include <memory>

#include "platform/AudioInput.h"
#include "platform/linux/audio/PulseConnection.h"

namespace velvane {

// The microphone on the PulseAudio server (PipeWire's pulse server among them): engines and
// players of their own connections, and the echo recording written and read by libsndfile.
// Made and used on the GUI thread, after the Qt application object.
//
// libpulse rather than Qt Multimedia's QMediaDevices and QAudioSource, which in Qt 6.4 wait
// without a limit on a server that does not answer and keep the default source they started
// with when the server's default changes, telling no one.
//
// Linux grants no per-application microphone permission outside a sandbox: access is
// authorized unless the server offers no microphone while capture device nodes exist that
// this process may not open, which is `denied`. A request is answered at once, on the GUI
// thread, after the call returns.
class PulseAudioInput : public AudioInput {
  public:
    explicit PulseAudioInput(std::filesystem::path deviceFolder = "/dev/snd");

    AudioAuthorizationStatus authorizationStatus() override;
    void requestAccess(std::function<void(bool granted)> completion) override;
    std::shared_ptr<AudioEngine> createEngine() override;
    FileResult createFileForWriting(const std::filesystem::path& location,
                                    const AudioFormat& settings) override;
    PlayerResult createPlayer(const std::filesystem::path& location) override;

    // Whether the sound server has a source that is not the monitor of an output.
    bool serverOffersAMicrophone();

  private:
    std::filesystem::path deviceFolder_;
    // Made again when the server has gone away since.
    std::unique_ptr<PulseConnection> connection_;
};

}  // namespace velvane
