#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/system/DeviceNodeAccess.h"
#include "tests/support/CaseName.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/Unprivileged.h"

namespace velvane {
namespace {

struct DeviceNode {
    std::string name;
    std::filesystem::perms permissions;
};

struct AccessCase {
    std::string name;
    std::string_view pattern;
    std::vector<DeviceNode> nodes;
    bool denied;
};

constexpr auto kOpen = std::filesystem::perms::all;
constexpr auto kClosed = std::filesystem::perms::none;
constexpr std::string_view kSound = DeviceNodeAccess::soundCaptureNodes;
constexpr std::string_view kVideo = DeviceNodeAccess::videoNodes;

class DeviceNodeAccessTest : public ::testing::TestWithParam<AccessCase> {};

// Runs as an ordinary user, for whom file permissions hold even when the tests run as root.
TEST_P(DeviceNodeAccessTest, IsDeniedOnlyWhenNoMatchingDeviceMayBeOpened) {
    testing::TemporaryDirectory folder;
    for (const DeviceNode& node : GetParam().nodes) {
        std::ofstream(folder.path() / node.name);
        std::filesystem::permissions(folder.path() / node.name, node.permissions);
    }
    const bool expected = GetParam().denied;
    const int exitCode = testing::runUnprivileged(folder.path(), [&] {
        return DeviceNodeAccess::deniedForEveryDevice(folder.path(), GetParam().pattern) == expected
                   ? 0
                   : 1;
    });
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceNodeAccessTest,
    ::testing::Values(
        AccessCase{"NoDevices", kSound, {}, false},
        AccessCase{"AnOpenCaptureDevice", kSound, {{"pcmC0D0c", kOpen}}, false},
        AccessCase{"AClosedCaptureDevice", kSound, {{"pcmC0D0c", kClosed}}, true},
        AccessCase{"OneOfTwoCaptureDevicesOpen",
                   kSound,
                   {{"pcmC0D0c", kClosed}, {"pcmC1D2c", kOpen}},
                   false},
        AccessCase{"OnlyPlaybackAndControlNodesClosed",
                   kSound,
                   {{"pcmC0D0p", kClosed}, {"controlC0", kClosed}},
                   false},
        AccessCase{"AnOpenCamera", kVideo, {{"video0", kOpen}}, false},
        AccessCase{"AClosedCamera", kVideo, {{"video0", kClosed}}, true},
        AccessCase{"OneOfTwoCamerasOpen", kVideo, {{"video0", kClosed}, {"video12", kOpen}}, false},
        AccessCase{"OnlyNodesNamedAlmostLikeCamerasClosed",
                   kVideo,
                   {{"media0", kClosed}, {"video", kClosed}, {"video0-meta", kClosed}},
                   false}),
    testing::CaseName());

TEST(DeviceNodeAccessFolderTest, AMissingFolderDeniesNothing) {
    EXPECT_FALSE(DeviceNodeAccess::deniedForEveryDevice("/nonexistent/snd", kSound));
}

}  // namespace
}  // namespace velvane
