#include <vector>

#include <gtest/gtest.h>

#include "core/OnboardingFlow.h"

namespace velvane {
namespace {

using Step = OnboardingStep;

TEST(OnboardingFlowTest, HasTheSixStepsInOrder) {
    const std::vector<Step> expected = {Step::welcome(),
                                        Step::compatibility(),
                                        Step::permission(PermissionKind::desktop),
                                        Step::permission(PermissionKind::microphone),
                                        Step::permission(PermissionKind::camera),
                                        Step::summary()};
    EXPECT_EQ(OnboardingFlow(Step::welcome()).steps(), expected);
}

TEST(OnboardingFlowTest, WalksFromWelcomeToSummaryAndStops) {
    OnboardingFlow flow(Step::welcome());
    std::vector<OnboardingProgress> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(flow.progress());
        EXPECT_TRUE(flow.hasNext());
        flow.advance();
    }
    EXPECT_EQ(flow.step, Step::summary());
    EXPECT_EQ(flow.progress(), (OnboardingProgress{5, 6}));
    EXPECT_FALSE(flow.hasNext());
    EXPECT_EQ(seen, (std::vector<OnboardingProgress>{{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}}));

    flow.advance();
    EXPECT_EQ(flow.step, Step::summary());
}

struct StartCase {
    Step start;
    int index;
    Step next;
};

class OnboardingStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(OnboardingStartTest, StartsAnywhereAndMovesOne) {
    OnboardingFlow flow(GetParam().start);
    EXPECT_EQ(flow.step, GetParam().start);
    EXPECT_EQ(flow.progress(), (OnboardingProgress{GetParam().index, 6}));
    flow.advance();
    EXPECT_EQ(flow.step, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnboardingStartTest,
                         ::testing::Values(StartCase{Step::compatibility(), 1,
                                                     Step::permission(PermissionKind::desktop)},
                                           StartCase{Step::permission(PermissionKind::desktop), 2,
                                                     Step::permission(PermissionKind::microphone)},
                                           StartCase{Step::permission(PermissionKind::microphone),
                                                     3, Step::permission(PermissionKind::camera)},
                                           StartCase{Step::permission(PermissionKind::camera), 4,
                                                     Step::summary()}));

TEST(OnboardingStepTest, PermissionStepsDifferByKind) {
    EXPECT_NE(Step::permission(PermissionKind::desktop), Step::permission(PermissionKind::camera));
    EXPECT_EQ(Step::permission(PermissionKind::camera), Step::permission(PermissionKind::camera));
    EXPECT_NE(Step::welcome(), Step::summary());
    EXPECT_EQ(Step::welcome().permissionKind(), std::nullopt);
    EXPECT_EQ(Step::permission(PermissionKind::microphone).permissionKind(),
              PermissionKind::microphone);
}

TEST(OnboardingFlowTest, FlowsCompareByStep) {
    OnboardingFlow a(Step::welcome());
    OnboardingFlow b(Step::compatibility());
    EXPECT_NE(a, b);
    a.advance();
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace velvane
