#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "core/EmbarrassmentScoreEngine.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

struct ScoreCase {
    std::string name;
    ScoreInput input;
    ScoreResult expected;
};

class ScoreEvaluateTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreEvaluateTest, AddsUpThePoints) {
    EXPECT_EQ(EmbarrassmentScoreEngine().evaluate(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreEvaluateTest,
    ::testing::Values(
        ScoreCase{"AllClearPrivacyOn", {.privacyModeActive = true}, {0, RiskLevel::low}},
        ScoreCase{"AllClearPrivacyOff", {}, {10, RiskLevel::low}},
        ScoreCase{"GoodVerdictsAddNothing",
                  {.micWorking = true, .cameraAvailable = true, .privacyModeActive = true},
                  {0, RiskLevel::low}},
        ScoreCase{"BadVerdicts",
                  {.micWorking = false, .cameraAvailable = false, .privacyModeActive = true},
                  {20, RiskLevel::low}},
        ScoreCase{"OneApp", {.visiblePrivateApps = 1}, {35, RiskLevel::medium}},
        ScoreCase{"TwoAppsPrivacyOn",
                  {.visiblePrivateApps = 2, .privacyModeActive = true},
                  {35, RiskLevel::medium}},
        ScoreCase{"ThreeApps",
                  {.visiblePrivateApps = 3, .privacyModeActive = true},
                  {45, RiskLevel::medium}},
        ScoreCase{"FourApps",
                  {.visiblePrivateApps = 4, .privacyModeActive = true},
                  {55, RiskLevel::high}},
        ScoreCase{"FiveApps",
                  {.visiblePrivateApps = 5, .privacyModeActive = true},
                  {65, RiskLevel::high}},
        ScoreCase{
            "SixApps", {.visiblePrivateApps = 6, .privacyModeActive = true}, {65, RiskLevel::high}},
        ScoreCase{"HugeCountDoesNotOverflow",
                  {.visiblePrivateApps = INT_MAX, .privacyModeActive = true},
                  {65, RiskLevel::high}},
        ScoreCase{"NegativeCount",
                  {.visiblePrivateApps = -3, .privacyModeActive = true},
                  {0, RiskLevel::low}},
        ScoreCase{"TwoAppsDesktopNotifications",
                  {.visiblePrivateApps = 2, .desktopFiles = true, .notificationsMayAppear = true},
                  {80, RiskLevel::high}},
        ScoreCase{"WithFinderToo",
                  {.visiblePrivateApps = 2,
                   .finderVisible = true,
                   .desktopFiles = true,
                   .notificationsMayAppear = true},
                  {100, RiskLevel::veryHigh}},
        ScoreCase{"EveryTermAtItsMaximum",
                  {.visiblePrivateApps = 9,
                   .finderVisible = true,
                   .desktopFiles = true,
                   .notificationsMayAppear = true,
                   .micWorking = false,
                   .cameraAvailable = false},
                  {100, RiskLevel::veryHigh}}),
    testing::CaseName());

struct RiskCase {
    int sum;
    RiskLevel expected;
};

class RiskForTest : public ::testing::TestWithParam<RiskCase> {};

TEST_P(RiskForTest, StepsAt21And51And81) {
    EXPECT_EQ(EmbarrassmentScoreEngine::risk(GetParam().sum), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, RiskForTest,
    ::testing::Values(RiskCase{INT_MIN, RiskLevel::low}, RiskCase{-1, RiskLevel::low},
                      RiskCase{0, RiskLevel::low}, RiskCase{20, RiskLevel::low},
                      RiskCase{21, RiskLevel::medium}, RiskCase{50, RiskLevel::medium},
                      RiskCase{51, RiskLevel::high}, RiskCase{80, RiskLevel::high},
                      RiskCase{81, RiskLevel::veryHigh}, RiskCase{150, RiskLevel::veryHigh},
                      RiskCase{1000, RiskLevel::veryHigh}));

}  // namespace
}  // namespace velvane
