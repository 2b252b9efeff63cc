#pragma once

#include <filesystem>
#include <vector>

#include "platform/AudioFile.h"
#include "platform/AudioFormat.h"
#include "platform/AudioInput.h"
#include "platform/linux/system/UniqueFd.h"

typedef struct sf_private_tag SNDFILE;

namespace velvane {

// A Core Audio Format file of 32-bit float samples written through libsndfile.
class SndfileAudioFile : public AudioFile {
  public:
    // Replaces any file or link at `location` with a new file that only the user may read.
    static AudioInput::FileResult create(const std::filesystem::path& location,
                                         const AudioFormat& settings);

    SndfileAudioFile(const SndfileAudioFile&) = delete;
    SndfileAudioFile& operator=(const SndfileAudioFile&) = delete;
    // Writes the header and closes the file.
    ~SndfileAudioFile() override;

    // The buffer must have the file's number of channels.
    std::optional<AudioError> write(const AudioBuffer& buffer) override;

  private:
    SndfileAudioFile(UniqueFd fd, SNDFILE* file, std::uint32_t channelCount);

    UniqueFd fd_;
    SNDFILE* file_;
    std::uint32_t channelCount_;
    std::vector<float> interleaved_;
};

}  // namespace velvane
