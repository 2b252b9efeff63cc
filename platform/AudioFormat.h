#pragma once

#include <cstdint>

namespace velvane {

// The shape of an audio stream: how many channels and how many frames per second. The input
// of a machine without a usable microphone has no channels or a rate of 0.
struct AudioFormat {
    std::uint32_t channelCount = 0;
    double sampleRate = 0;

    bool operator==(const AudioFormat&) const = default;
};

}  // namespace velvane
