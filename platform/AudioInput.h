#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <variant>

#include "platform/AudioAuthorizationStatus.h"
#include "platform/AudioEngine.h"
#include "platform/AudioError.h"
#include "platform/AudioFile.h"
#include "platform/AudioFormat.h"
#include "platform/AudioPlayer.h"

namespace velvane {

// The microphone, audio files and playback. Called on the GUI thread.
class AudioInput {
  public:
    using FileResult = std::variant<std::unique_ptr<AudioFile>, AudioError>;
    using PlayerResult = std::variant<std::unique_ptr<AudioPlayer>, AudioError>;

    virtual ~AudioInput() = default;

    virtual AudioAuthorizationStatus authorizationStatus() = 0;
    // Asks the user for access to the microphone. `completion` is called once with the answer,
    // on any thread, and never before this call has returned.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;

    // A new engine on the system's default input; it is shared with the threads that drive it.
    virtual std::shared_ptr<AudioEngine> createEngine() = 0;
    // A Core Audio Format file of 32-bit float samples in `settings`, replacing any file at
    // `location`.
    virtual FileResult createFileForWriting(const std::filesystem::path& location,
                                            const AudioFormat& settings) = 0;
    // A player of the file's contents as they are now.
    virtual PlayerResult createPlayer(const std::filesystem::path& location) = 0;
};

}  // namespace velvane
