#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/AudioBuffer.h"

namespace velvane {

// Turns a stream of interleaved float frames into non-interleaved buffers of a fixed number of
// frames, as a tap delivers them. Frames that do not fill a buffer wait for the next append.
class AudioFrameChunker {
  public:
    using Deliver = std::function<void(const AudioBuffer& buffer)>;

    AudioFrameChunker(std::uint32_t channelCount, std::uint32_t framesPerBuffer);
    AudioFrameChunker(const AudioFrameChunker&) = delete;
    AudioFrameChunker& operator=(const AudioFrameChunker&) = delete;

    // `interleaved` holds whole frames; a trailing part of a frame is ignored. `deliver` is
    // called with each buffer that fills up, in order.
    void append(std::span<const float> interleaved, const Deliver& deliver);

    std::uint32_t channelCount() const { return static_cast<std::uint32_t>(channels_.size()); }

  private:
    std::vector<std::vector<float>> channels_;
    std::vector<const float*> pointers_;
    std::uint32_t framesPerBuffer_;
    std::uint32_t filled_ = 0;
};

}  // namespace velvane
