#include "Velvane/devices/microphone/MicrophoneLevel.h"

#include <algorithm>
#include <cmath>

namespace velvane::MicrophoneLevel {

namespace {

constexpr float kGain = 20.0f;

}  // namespace

float fromSamples(std::span<const float> samples) {
    float sum = 0.0f;
    for (const float sample : samples) {
        sum += sample * sample;
    }
    const auto count = static_cast<float>(std::max<std::size_t>(samples.size(), 1));
    const float rms = std::sqrt(sum / count);
    return std::min(rms * kGain, 1.0f);
}

}  // namespace velvane::MicrophoneLevel
