#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/CaptureDeviceAccess.h"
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

class CaptureDeviceAccessTest : public ::testing::TestWithParam<AccessCase> {};

// Runs as an ordinary user, for whom file permissions hold even when the tests run as root.
TEST_P(CaptureDeviceAccessTest, IsDeniedOnlyWhenNoCaptureDeviceMayBeOpened) {
    testing::TemporaryDirectory folder;
    for (const DeviceNode& node : GetParam().nodes) {
        std::ofstream(folder.path() / node.name);
        std::filesystem::permissions(folder.path() / node.name, node.permissions);
    }
    const bool expected = GetParam().denied;
    const int exitCode = testing::runUnprivileged(folder.path(), [&] {
        return CaptureDeviceAccess::deniedForEveryDevice(folder.path()) == expected ? 0 : 1;
    });
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureDeviceAccessTest,
    ::testing::Values(AccessCase{"NoDevices", {}, false},
                      AccessCase{"AnOpenCaptureDevice", {{"pcmC0D0c", kOpen}}, false},
                      AccessCase{"AClosedCaptureDevice", {{"pcmC0D0c", kClosed}}, true},
                      AccessCase{
                          "OneOfTwoOpen", {{"pcmC0D0c", kClosed}, {"pcmC1D2c", kOpen}}, false},
                      AccessCase{"OnlyPlaybackAndControlNodesClosed",
                                 {{"pcmC0D0p", kClosed}, {"controlC0", kClosed}},
                                 false}),
    testing::CaseName());

TEST(CaptureDeviceAccessFolderTest, AMissingFolderDeniesNothing) {
    EXPECT_FALSE(CaptureDeviceAccess::deniedForEveryDevice("/nonexistent/snd"));
}

}  // namespace
}  // namespace velvane
