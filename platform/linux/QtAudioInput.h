#pragma once

#include <filesystem>
#include <memory>

#include "platform/AudioInput.h"
#include "platform/linux/PulseDefaultDevices.h"

namespace velvane {

// The microphone through Qt Multimedia, which speaks PulseAudio (also to PipeWire's pulse
// server), with the echo recording written and read by libsndfile. Made on the GUI thread once
// the Qt application object exists.
//
// Linux grants no per-application microphone permission outside a sandbox: access is
// authorized unless the sound server lists no input while capture device nodes exist that
// this process may not open (`denied`). A request is answered at once, on the GUI thread,
// after the call returns.
class QtAudioInput : public AudioInput {
  public:
    explicit QtAudioInput(std::filesystem::path deviceFolder = "/dev/snd");

    AudioAuthorizationStatus authorizationStatus() override;
    void requestAccess(std::function<void(bool granted)> completion) override;
    std::shared_ptr<AudioEngine> createEngine() override;
    FileResult createFileForWriting(const std::filesystem::path& location,
                                    const AudioFormat& settings) override;
    PlayerResult createPlayer(const std::filesystem::path& location) override;

  private:
    std::filesystem::path deviceFolder_;
    std::shared_ptr<const PulseDefaultDevices> server_;
};

}  // namespace velvane
