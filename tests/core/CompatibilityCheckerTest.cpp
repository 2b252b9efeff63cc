#include <gtest/gtest.h>

#include "core/CompatibilityChecker.h"

namespace velvane {
namespace {

struct CompatibilityCase {
    CompatibilitySignals signals;
    bool compatible;
};

class CompatibilityCheckerTest : public ::testing::TestWithParam<CompatibilityCase> {};

TEST_P(CompatibilityCheckerTest, OnlyTheSystemLevelDecides) {
    const CompatibilityCase& c = GetParam();
    const CompatibilityResult result = CompatibilityChecker::evaluate(c.signals);
    EXPECT_EQ(result.osSupported, c.compatible);
    EXPECT_EQ(result.isCompatible(), c.compatible);
    EXPECT_EQ(result.hasCamera, c.signals.hasCamera);
    EXPECT_EQ(result.hasMicrophone, c.signals.hasMicrophone);
    EXPECT_EQ(result.videoAppNames, c.signals.videoAppNames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompatibilityCheckerTest,
    ::testing::Values(CompatibilityCase{{14, false, false, {}}, true},
                      CompatibilityCase{{13, true, true, {"Zoom", "Teams"}}, false},
                      CompatibilityCase{{26, true, false, {"Meet"}}, true},
                      CompatibilityCase{{0, true, true, {}}, false},
                      CompatibilityCase{{15, false, true, {"Zoom", "Zoom", "Discord", "A"}},
                                        true}));

TEST(CompatibilityCheckerConstantsTest, MinimumIsFourteen) {
    EXPECT_EQ(CompatibilityChecker::minimumMajorVersion, 14);
}

}  // namespace
}  // namespace velvane
