// The level of every tapped buffer is computed on the audio thread, 47 times a second at
// 48 kHz: one 1024-frame buffer, beside a baseline loop that only sums the squares.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "Velvane/devices/microphone/MicrophoneLevel.h"
#include "tests/support/fakes/SampleBuffer.h"

namespace {

constexpr std::uint32_t kFrames = 1024;

std::vector<float> sineBuffer() {
    return velvane::testing::SampleBuffer::sine(kFrames, 48000, 440, 0.5f).channels().front();
}

void microphoneLevel(benchmark::State& state) {
    const std::vector<float> samples = sineBuffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(velvane::MicrophoneLevel::fromSamples(samples));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames);
}
BENCHMARK(microphoneLevel);

// Baseline: the sum of the squares alone, the least any level needs.
void sumOfSquares(benchmark::State& state) {
    const std::vector<float> samples = sineBuffer();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const float sample : samples) {
            sum += sample * sample;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames);
}
BENCHMARK(sumOfSquares);

}  // namespace
