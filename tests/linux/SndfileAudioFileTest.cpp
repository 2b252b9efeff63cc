#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include "platform/linux/audio/SndfileAudioFile.h"
#include "platform/linux/audio/SndfileDecoder.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/SampleBuffer.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using testing::SampleBuffer;

class SndfileAudioFileTest : public ::testing::Test {
  protected:
    std::unique_ptr<AudioFile> create(const AudioFormat& format) {
        AudioInput::FileResult created = SndfileAudioFile::create(location, format);
        if (auto* error = std::get_if<AudioError>(&created)) {
            ADD_FAILURE() << error->localizedDescription;
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<AudioFile>>(created));
    }

    testing::TemporaryDirectory folder;
    std::filesystem::path location = folder.path() / "velvane-mic-test.caf";
};

TEST_F(SndfileAudioFileTest, WritesACoreAudioFormatFileOfFloatsThatReadsBack) {
    const SampleBuffer buffer({{0.5f, -0.25f, 0.125f}, {-1.0f, 1.0f, 0.0f}});
    {
        const auto file = create({2, 44100});
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->write(buffer.view()), std::nullopt);
        EXPECT_EQ(file->write(buffer.view()), std::nullopt);
    }
    SF_INFO info{};
    SNDFILE* opened = sf_open(location.c_str(), SFM_READ, &info);
    ASSERT_NE(opened, nullptr) << sf_strerror(nullptr);
    sf_close(opened);
    EXPECT_EQ(info.format, SF_FORMAT_CAF | SF_FORMAT_FLOAT);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.frames, 6);

    const auto decoded = SndfileDecoder::read(location);
    ASSERT_TRUE(std::holds_alternative<DecodedAudio>(decoded));
    EXPECT_EQ(std::get<DecodedAudio>(decoded),
              (DecodedAudio{{2, 44100},
                            {0.5f, -1.0f, -0.25f, 1.0f, 0.125f, 0.0f, 0.5f, -1.0f, -0.25f, 1.0f,
                             0.125f, 0.0f}}));
}

TEST_F(SndfileAudioFileTest, ReplacesAnEarlierFileAndIsReadableByTheUserAlone) {
    { std::ofstream(location) << "an older recording"; }
    ::chmod(location.c_str(), 0644);
    create({1, 48000}).reset();
    struct stat status {};
    ASSERT_EQ(::stat(location.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    const auto decoded = SndfileDecoder::read(location);
    ASSERT_TRUE(std::holds_alternative<DecodedAudio>(decoded));
    EXPECT_EQ(std::get<DecodedAudio>(decoded).frameCount(), 0U);
}

TEST_F(SndfileAudioFileTest, ReplacesASymbolicLinkRatherThanWritingThroughIt) {
    const std::filesystem::path target = folder.path() / "elsewhere";
    std::filesystem::create_symlink(target, location);
    create({1, 48000}).reset();
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(location)));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(SndfileAudioFileTest, ABufferOfAnotherChannelCountIsAnError) {
    const auto file = create({1, 48000});
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->write(SampleBuffer::constant(2, 16, 0.1f).view()), std::nullopt);
}

struct UnwritableCase {
    std::string name;
    std::string folder;
    AudioFormat format;
};

class SndfileUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(SndfileUnwritableTest, FailsWithADescriptionAndLeavesNoFile) {
    testing::TemporaryDirectory folder;
    const std::filesystem::path location =
        folder.path() / GetParam().folder / "velvane-mic-test.caf";
    const AudioInput::FileResult created = SndfileAudioFile::create(location, GetParam().format);
    ASSERT_TRUE(std::holds_alternative<AudioError>(created));
    EXPECT_FALSE(std::get<AudioError>(created).localizedDescription.empty());
    EXPECT_FALSE(std::filesystem::exists(location));
}

INSTANTIATE_TEST_SUITE_P(Cases, SndfileUnwritableTest,
                         ::testing::Values(UnwritableCase{"MissingFolder", "missing", {1, 48000}},
                                           UnwritableCase{"NoChannels", "", {0, 48000}},
                                           UnwritableCase{"NoSampleRate", "", {1, 0}},
                                           UnwritableCase{
                                               "FractionalSampleRate", "", {1, 22050.5}}),
                         testing::CaseName());

struct UnreadableCase {
    std::string name;
    std::optional<std::string> contents;
};

class SndfileUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(SndfileUnreadableTest, IsAnErrorWithADescription) {
    testing::TemporaryDirectory folder;
    const std::filesystem::path location = folder.path() / "velvane-mic-test.caf";
    if (GetParam().contents) {
        std::ofstream(location, std::ios::binary) << *GetParam().contents;
    }
    const auto decoded = SndfileDecoder::read(location);
    ASSERT_TRUE(std::holds_alternative<AudioError>(decoded));
    EXPECT_FALSE(std::get<AudioError>(decoded).localizedDescription.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SndfileUnreadableTest,
    ::testing::Values(UnreadableCase{"Missing", std::nullopt}, UnreadableCase{"Empty", ""},
                      UnreadableCase{"NotAudio", "these are not the samples you are looking for"},
                      UnreadableCase{"ATruncatedHeader", std::string("caff\0\1\0\0desc", 12)}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
