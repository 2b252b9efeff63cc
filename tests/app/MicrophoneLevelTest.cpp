#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/devices/microphone/MicrophoneLevel.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/SampleBuffer.h"

namespace velvane {
namespace {

struct LevelCase {
    std::string name;
    std::vector<float> samples;
    float level;
};

class MicrophoneLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MicrophoneLevelTest, IsTwentyTimesTheRootMeanSquareAtMostOne) {
    EXPECT_NEAR(MicrophoneLevel::fromSamples(GetParam().samples), GetParam().level, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MicrophoneLevelTest,
    ::testing::Values(
        LevelCase{"Silence", std::vector<float>(1024, 0.0f), 0.0f},
        LevelCase{"NoSamples", {}, 0.0f},
        LevelCase{"OnePercentReadsAsOneFifth", std::vector<float>(1024, 0.01f), 0.2f},
        LevelCase{"TheSignDoesNotMatter", std::vector<float>(1024, -0.01f), 0.2f},
        LevelCase{"RmsOfFivePercentSaturates", std::vector<float>(1024, 0.05f), 1.0f},
        LevelCase{"FullScaleSaturates",
                  testing::SampleBuffer::sine(1024, 48000, 440, 1.0f).channels().front(), 1.0f},
        LevelCase{"SoundInHalfTheFramesCountsOverAllOfThem",
                  [] {
                      std::vector<float> samples(1024, 0.0f);
                      std::fill(samples.begin(), samples.begin() + 512, 0.001f);
                      return samples;
                  }(),
                  0.0141421f}),
    testing::CaseName());

// 1024 squares of 0.01 summed in 32-bit floating point, one after the other, come to a little
// more than in exact arithmetic, where the level would be 0.2.
TEST(MicrophoneLevelPrecisionTest, SumsTheSquaresInSinglePrecisionInIndexOrder) {
    const std::vector<float> samples(1024, 0.01f);
    EXPECT_EQ(MicrophoneLevel::fromSamples(samples), 0.200001135f);
}

}  // namespace
}  // namespace velvane
