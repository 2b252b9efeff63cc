#pragma once

#include <cstddef>
#include <vector>

#include "platform/AudioFormat.h"

namespace velvane {

// The whole contents of an audio file as interleaved 32-bit float frames.
struct DecodedAudio {
    AudioFormat format = {};
    std::vector<float> samples = {};

    std::size_t frameCount() const {
        return format.channelCount == 0 ? 0 : samples.size() / format.channelCount;
    }
    bool operator==(const DecodedAudio&) const = default;
};

}  // namespace velvane
