#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/audio/AudioFrameChunker.h"

namespace velvane {
namespace {

using Channels = std::vector<std::vector<float>>;

// Every buffer the chunker delivers, copied out.
struct Delivered {
    std::vector<Channels> buffers;

    AudioFrameChunker::Deliver collector() {
        return [this](const AudioBuffer& buffer) {
            Channels copy;
            for (const float* channel : buffer.channels) {
                copy.emplace_back(channel, channel + buffer.frameLength);
            }
            buffers.push_back(copy);
        };
    }
};

TEST(AudioFrameChunkerTest, SplitsInterleavedFramesIntoOneArrayPerChannel) {
    AudioFrameChunker chunker(2, 3);
    Delivered delivered;
    chunker.append(std::vector<float>{1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6},
                   delivered.collector());
    EXPECT_EQ(delivered.buffers,
              (std::vector<Channels>{{{1, 2, 3}, {-1, -2, -3}}, {{4, 5, 6}, {-4, -5, -6}}}));
}

TEST(AudioFrameChunkerTest, KeepsFramesThatDoNotFillABufferForTheNextAppend) {
    AudioFrameChunker chunker(1, 4);
    Delivered delivered;
    chunker.append(std::vector<float>{1, 2, 3}, delivered.collector());
    EXPECT_TRUE(delivered.buffers.empty());
    chunker.append(std::vector<float>{4, 5}, delivered.collector());
    EXPECT_EQ(delivered.buffers, (std::vector<Channels>{{{1, 2, 3, 4}}}));
    chunker.append(std::vector<float>{6, 7, 8}, delivered.collector());
    EXPECT_EQ(delivered.buffers.back(), (Channels{{5, 6, 7, 8}}));
}

TEST(AudioFrameChunkerTest, IgnoresATrailingPartOfAFrame) {
    AudioFrameChunker chunker(2, 1);
    Delivered delivered;
    chunker.append(std::vector<float>{1, 2, 3}, delivered.collector());
    EXPECT_EQ(delivered.buffers, (std::vector<Channels>{{{1}, {2}}}));
}

TEST(AudioFrameChunkerTest, DeliversNothingWithoutChannels) {
    AudioFrameChunker chunker(0, 1024);
    Delivered delivered;
    chunker.append(std::vector<float>(4096, 1.0f), delivered.collector());
    EXPECT_TRUE(delivered.buffers.empty());
}

}  // namespace
}  // namespace velvane
