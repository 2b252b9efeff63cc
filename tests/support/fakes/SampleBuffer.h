#pragma once

#include <cstdint>
#include <vector>

#include "platform/AudioBuffer.h"

namespace velvane::testing {

// Owns the samples of a non-interleaved float buffer and hands out views of them.
class SampleBuffer {
  public:
    // One vector per channel, all of the same length.
    explicit SampleBuffer(std::vector<std::vector<float>> channels);
    // `frames` copies of `value` in each of `channelCount` channels.
    static SampleBuffer constant(std::uint32_t channelCount, std::uint32_t frames, float value);
    // A sine of `amplitude` at `frequency` Hz in one channel.
    static SampleBuffer sine(std::uint32_t frames, double sampleRate, double frequency,
                             float amplitude);

    SampleBuffer(const SampleBuffer& other);
    SampleBuffer& operator=(const SampleBuffer& other);
    ~SampleBuffer() = default;

    AudioBuffer view() const;
    const std::vector<std::vector<float>>& channels() const { return channels_; }

  private:
    void point();

    std::vector<std::vector<float>> channels_;
    std::vector<const float*> pointers_;
};

}  // namespace velvane::testing
