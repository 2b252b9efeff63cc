#include <gtest/gtest.h>

#include "core/ShareDetector.h"

namespace velvane {
namespace {

struct DetectionCase {
    bool watcherActive;
    std::set<std::string> runningTriggers;
    DetectionConfidence expected;
};

class ShareDetectorTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(ShareDetectorTest, WatcherIsHighAndTriggersAreLow) {
    const DetectionCase& c = GetParam();
    EXPECT_EQ(ShareDetector().evaluate(c.watcherActive, c.runningTriggers), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareDetectorTest,
    ::testing::Values(
        DetectionCase{true, {}, DetectionConfidence::high},
        DetectionCase{true, {"us.zoom.xos", "com.hnc.Discord"}, DetectionConfidence::high},
        DetectionCase{false, {"us.zoom.xos"}, DetectionConfidence::low},
        DetectionCase{false, {"us.zoom.xos", "com.hnc.Discord"}, DetectionConfidence::low},
        DetectionCase{false, {}, DetectionConfidence::none}));

}  // namespace
}  // namespace velvane
