#include "tests/support/fakes/SampleBuffer.h"

#include <cmath>
#include <numbers>

namespace velvane::testing {

SampleBuffer::SampleBuffer(std::vector<std::vector<float>> channels)
    : channels_(std::move(channels)) {
    point();
}

SampleBuffer SampleBuffer::constant(std::uint32_t channelCount, std::uint32_t frames, float value) {
    return SampleBuffer(
        std::vector<std::vector<float>>(channelCount, std::vector<float>(frames, value)));
}

SampleBuffer SampleBuffer::sine(std::uint32_t frames, double sampleRate, double frequency,
                                float amplitude) {
    std::vector<float> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double phase = 2 * std::numbers::pi * frequency * i / sampleRate;
        samples[i] = amplitude * static_cast<float>(std::sin(phase));
    }
    return SampleBuffer({std::move(samples)});
}

SampleBuffer::SampleBuffer(const SampleBuffer& other) : channels_(other.channels_) {
    point();
}

SampleBuffer& SampleBuffer::operator=(const SampleBuffer& other) {
    channels_ = other.channels_;
    point();
    return *this;
}

void SampleBuffer::point() {
    pointers_.clear();
    for (const auto& channel : channels_) {
        pointers_.push_back(channel.data());
    }
}

AudioBuffer SampleBuffer::view() const {
    const auto frames = channels_.empty() ? 0 : channels_.front().size();
    return {pointers_, static_cast<std::uint32_t>(frames)};
}

}  // namespace velvane::testing
