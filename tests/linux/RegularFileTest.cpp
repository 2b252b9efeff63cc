/*
 * Runs RegularFile::read against one path per case and checks both halves of its result, the bytes
 * and the refusal. Each case brings a small function that puts something, or nothing, at a path in
 * a temporary folder made for that case alone; the test calls it first and reads afterwards.
 * Accepted files expect their bytes and Refusal::none, the others no bytes and a reason.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/linux/system/RegularFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using Refusal = RegularFileRead::Refusal;
namespace fs = std::filesystem;

// The cases spell out 16 and 17 characters themselves, so they must change along with this value:
// 16 bytes are still read, 17 are tooLarge.
constexpr std::uintmax_t kLimit = 16;

struct FileCase {
    std::string name;
    // Puts something at the path.
    std::function<void(const fs::path&)> make;
    // An empty string and nullopt are different answers: an empty file reads as "" with
    // Refusal::none, a refused path has no bytes at all.
    std::optional<std::string> bytes;
    Refusal refusal;
};

void writeText(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the test reads the file.
    std::ofstream(file, std::ios::binary) << text;
}

class RegularFileTest : public ::testing::TestWithParam<FileCase> {
  protected:
    testing::TemporaryDirectory folder;
};

// Every case answers at once: none of them may wait for a writer or read without end.
TEST_P(RegularFileTest, ReadsOnlyARegularFileWithinTheLimit) {
    const fs::path file = folder.path() / "value";
    GetParam().make(file);
    const RegularFileRead read = RegularFile::read(file, kLimit);
    EXPECT_EQ(read.bytes, GetParam().bytes);
    EXPECT_EQ(read.refusal, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    RegularFile, RegularFileTest,
    ::testing::Values(
        FileCase{"ARegularFile", [](const fs::path& f) { writeText(f, "name=Notes\n"); },
                 "name=Notes\n", Refusal::none},
        FileCase{"AnEmptyFile", [](const fs::path& f) { writeText(f, ""); }, "", Refusal::none},
        FileCase{"ExactlyTheLimit", [](const fs::path& f) { writeText(f, std::string(16, 'a')); },
                 std::string(16, 'a'), Refusal::none},
        FileCase{"OverTheLimit", [](const fs::path& f) { writeText(f, std::string(17, 'a')); },
                 std::nullopt, Refusal::tooLarge},
        FileCase{"AFifoWithoutWriter", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
                 std::nullopt, Refusal::notRegular},
        FileCase{"ALinkToAnEndlessDevice",
                 [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, std::nullopt,
                 Refusal::notRegular},
        FileCase{"AFolder", [](const fs::path& f) { fs::create_directory(f); }, std::nullopt,
                 Refusal::notRegular},
        FileCase{"NothingThere", [](const fs::path&) {}, std::nullopt, Refusal::unopened}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
