#pragma once

#include <span>

namespace velvane::MicrophoneLevel {

// The level a buffer shows, from 0 to 1: the root mean square of the samples, summed in 32-bit
// floating point in index order, times 20 and at most 1. No samples give 0.
float fromSamples(std::span<const float> samples);

}  // namespace velvane::MicrophoneLevel
