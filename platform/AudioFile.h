#pragma once

#include <optional>

#include "platform/AudioBuffer.h"
#include "platform/AudioError.h"

namespace velvane {

// An audio file open for writing. Destroying the object closes the file.
class AudioFile {
  public:
    virtual ~AudioFile() = default;

    // Appends the buffer's frames. Calls may come from any thread, one at a time.
    virtual std::optional<AudioError> write(const AudioBuffer& buffer) = 0;
};

}  // namespace velvane
