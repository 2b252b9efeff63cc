#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/VideoDeviceAccess.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/Unprivileged.h"

namespace velvane {
namespace {

struct DeviceNode {
    std::string name;
    std::filesystem::perms permissions;
};

struct AccessCase {
    std::string name;
    std::vector<DeviceNode> nodes;
    bool denied;
};

constexpr auto kOpen = std::filesystem::perms::all;
constexpr auto kClosed = std::filesystem::perms::none;

class VideoDeviceAccessTest : public ::testing::TestWithParam<AccessCase> {};

// Runs as an ordinary user, for whom file permissions hold even when the tests run as root.
TEST_P(VideoDeviceAccessTest, IsDeniedOnlyWhenNoVideoDeviceMayBeOpened) {
    testing::TemporaryDirectory folder;
    for (const DeviceNode& node : GetParam().nodes) {
        std::ofstream(folder.path() / node.name);
        std::filesystem::permissions(folder.path() / node.name, node.permissions);
    }
    const bool expected = GetParam().denied;
    const int exitCode = testing::runUnprivileged(folder.path(), [&] {
        return VideoDeviceAccess::deniedForEveryDevice(folder.path()) == expected ? 0 : 1;
    });
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoDeviceAccessTest,
    ::testing::Values(AccessCase{"NoDevices", {}, false},
                      AccessCase{"AnOpenCamera", {{"video0", kOpen}}, false},
                      AccessCase{"AClosedCamera", {{"video0", kClosed}}, true},
                      AccessCase{"OneOfTwoOpen", {{"video0", kClosed}, {"video12", kOpen}}, false},
                      AccessCase{
                          "OnlyOtherNodesClosed",
                          {{"media0", kClosed}, {"video", kClosed}, {"video0-meta", kClosed}},
                          false}),
    testing::CaseName());

TEST(VideoDeviceAccessFolderTest, AMissingFolderDeniesNothing) {
    EXPECT_FALSE(VideoDeviceAccess::deniedForEveryDevice("/nonexistent/dev"));
}

}  // namespace
}  // namespace velvane
