#include "platform/linux/audio/AudioFrameChunker.h"

#include <algorithm>

namespace velvane {

AudioFrameChunker::AudioFrameChunker(std::uint32_t channelCount, std::uint32_t framesPerBuffer)
    : channels_(channelCount, std::vector<float>(framesPerBuffer)),
      framesPerBuffer_(framesPerBuffer) {
    for (const auto& channel : channels_) {
        pointers_.push_back(channel.data());
    }
}

void AudioFrameChunker::append(std::span<const float> interleaved, const Deliver& deliver) {
    const std::size_t channelCount = channels_.size();
    if (channelCount == 0 || framesPerBuffer_ == 0) {
        return;
    }
    const std::size_t frames = interleaved.size() / channelCount;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* samples = interleaved.data() + frame * channelCount;
        for (std::size_t channel = 0; channel < channelCount; ++channel) {
            channels_[channel][filled_] = samples[channel];
        }
        if (++filled_ == framesPerBuffer_) {
            filled_ = 0;
            deliver(AudioBuffer{.channels = pointers_, .frameLength = framesPerBuffer_});
        }
    }
}

}  // namespace velvane
