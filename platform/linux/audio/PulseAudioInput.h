#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/AudioInput.h"
#include "platform/linux/audio/PulseConnection.h"

namespace velvane {

// The microphone on the PulseAudio server (PipeWire's pulse server among them): engines and
// players of their own connections, and the echo recording written and read by libsndfile.
// Made and used on the GUI thread, after the Qt application object; nothing made here connects
// to the server on the GUI thread, which never waits for it.
//
// libpulse rather than Qt Multimedia's QMediaDevices and QAudioSource, which in Qt 6.4 wait
// without a limit on a server that does not answer and keep the default source they started
// with when the server's default changes, telling no one.
//
// Linux grants no per-application microphone permission outside a sandbox: access is
// authorized unless capture device nodes exist that this process may not open while the server
// offers no microphone, which is `denied`. Only in that case is the server asked, by a task of
// its own; until it has answered the status is `notDetermined`, and a request is answered, on
// the GUI thread, once it has.
class PulseAudioInput : public AudioInput {
  public:
    explicit PulseAudioInput(std::filesystem::path deviceFolder = "/dev/snd");

    AudioAuthorizationStatus authorizationStatus() override;
    void requestAccess(std::function<void(bool granted)> completion) override;
    std::shared_ptr<AudioEngine> createEngine() override;
    FileResult createFileForWriting(const std::filesystem::path& location,
                                    const AudioFormat& settings) override;
    PlayerResult createPlayer(const std::filesystem::path& location) override;

    // Whether the sound server has a source that is not the monitor of an output. Waits for
    // the server within the connection's limits: not for the GUI thread of a running panel.
    bool serverOffersAMicrophone();
    // Whether a connection to the sound server is answered, or there is no server to connect
    // to, within the connection's limit; false while the server hangs. Not for the GUI thread.
    static bool soundServerAnswers();

  private:
    // The server's last answer, shared with the tasks that ask it.
    struct ServerAnswer {
        std::mutex mutex;
        std::optional<bool> offersAMicrophone;
        bool asking = false;
        std::vector<std::function<void(bool)>> waiting;
    };

    bool everyCaptureNodeDenied() const;
    // Asks the server on a task of its own; `answered` is told on the GUI thread.
    void askServer(std::function<void(bool offersAMicrophone)> answered);

    std::filesystem::path deviceFolder_;
    std::shared_ptr<ServerAnswer> answer_ = std::make_shared<ServerAnswer>();
};

}  // namespace velvane
