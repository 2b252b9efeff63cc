#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ReadinessChecklistEngine.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

using S = ReadinessStatus;

ReadinessInput allClear() {
    return ReadinessInput{.privateAppsVisible = 0,
                          .desktopFileCount = 0,
                          .notifications = NotificationStatus::protected_,
                          .cameraEvaluated = true,
                          .cameraOK = true,
                          .micEvaluated = true,
                          .micOK = true,
                          .privacyModeActive = true,
                          .desktopHidden = false};
}

template <typename Change>
ReadinessInput allClearWith(Change change) {
    ReadinessInput input = allClear();
    change(input);
    return input;
}

struct Rows {
    S camera, microphone, desktop, notifications, privateApps;
};

struct ChecklistCase {
    std::string name;
    ReadinessInput input;
    Rows rows;
    std::vector<std::string> issueIDs;
    int score;
    RiskLevel risk;
};

class ChecklistBuildTest : public ::testing::TestWithParam<ChecklistCase> {};

TEST_P(ChecklistBuildTest, GivesRowsIssuesAndScore) {
    const ChecklistCase& c = GetParam();
    const ReadinessState state = ReadinessChecklistEngine().build(c.input);
    EXPECT_EQ(state.camera, c.rows.camera);
    EXPECT_EQ(state.microphone, c.rows.microphone);
    EXPECT_EQ(state.desktop, c.rows.desktop);
    EXPECT_EQ(state.notifications, c.rows.notifications);
    EXPECT_EQ(state.privateApps, c.rows.privateApps);
    std::vector<std::string> ids;
    for (const ReadinessIssue& issue : state.issues) {
        ids.push_back(issue.id);
    }
    EXPECT_EQ(ids, c.issueIDs);
    EXPECT_EQ(state.score, c.score);
    EXPECT_EQ(state.risk, c.risk);
    EXPECT_EQ(state.desktopFileCount, c.input.desktopFileCount);
    EXPECT_EQ(state.privacyModeActive, c.input.privacyModeActive);
    EXPECT_EQ(state.desktopHidden, c.input.desktopHidden);
    EXPECT_EQ(state.privateWindowsUnreachable, c.input.privateWindowsUnreachable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChecklistBuildTest,
    ::testing::Values(
        ChecklistCase{
            "AllClear", allClear(), {S::ok, S::ok, S::ok, S::ok, S::ok}, {}, 0, RiskLevel::low},
        ChecklistCase{"PrivacyModeOffOnlyScores",
                      allClearWith([](auto& i) { i.privacyModeActive = false; }),
                      {S::ok, S::ok, S::ok, S::ok, S::ok},
                      {},
                      10,
                      RiskLevel::low},
        ChecklistCase{"DevicesNotEvaluated",
                      allClearWith([](auto& i) {
                          i.privacyModeActive = false;
                          i.cameraEvaluated = false;
                          i.cameraOK = false;
                          i.micEvaluated = false;
                          i.micOK = false;
                      }),
                      {S::unknown, S::unknown, S::ok, S::ok, S::ok},
                      {},
                      10,
                      RiskLevel::low},
        ChecklistCase{"BadCameraAddsNoIssue",
                      allClearWith([](auto& i) { i.cameraOK = false; }),
                      {S::danger, S::ok, S::ok, S::ok, S::ok},
                      {},
                      10,
                      RiskLevel::low},
        ChecklistCase{"BadMicrophoneAddsNoIssue",
                      allClearWith([](auto& i) { i.micOK = false; }),
                      {S::ok, S::danger, S::ok, S::ok, S::ok},
                      {},
                      10,
                      RiskLevel::low},
        ChecklistCase{"EverythingWrong",
                      allClearWith([](auto& i) {
                          i.privateAppsVisible = 2;
                          i.desktopFileCount = 5;
                          i.notifications = NotificationStatus::mayAppear;
                          i.privacyModeActive = false;
                      }),
                      {S::ok, S::ok, S::warning, S::warning, S::danger},
                      {"privateApps", "desktop", "notifications"},
                      80,
                      RiskLevel::high},
        ChecklistCase{"HiddenIconsClearTheDesktop",
                      allClearWith([](auto& i) {
                          i.desktopFileCount = 5;
                          i.desktopHidden = true;
                      }),
                      {S::ok, S::ok, S::ok, S::ok, S::ok},
                      {},
                      0,
                      RiskLevel::low},
        ChecklistCase{"OneDesktopItem",
                      allClearWith([](auto& i) { i.desktopFileCount = 1; }),
                      {S::ok, S::ok, S::warning, S::ok, S::ok},
                      {"desktop"},
                      15,
                      RiskLevel::low},
        ChecklistCase{"NotificationsUnknown",
                      allClearWith([](auto& i) { i.notifications = NotificationStatus::unknown; }),
                      {S::ok, S::ok, S::ok, S::unknown, S::ok},
                      {},
                      0,
                      RiskLevel::low},
        ChecklistCase{"NegativeCountsAreZero",
                      allClearWith([](auto& i) {
                          i.privateAppsVisible = -2;
                          i.desktopFileCount = -7;
                      }),
                      {S::ok, S::ok, S::ok, S::ok, S::ok},
                      {},
                      0,
                      RiskLevel::low},
        ChecklistCase{"VisibleAppsWithPrivacyModeOn",
                      allClearWith([](auto& i) { i.privateAppsVisible = 1; }),
                      {S::ok, S::ok, S::ok, S::ok, S::danger},
                      {"privateApps"},
                      25,
                      RiskLevel::medium},
        // Windows out of reach count as a private application on screen, never as ready.
        ChecklistCase{"UnreachableWindowsCountAsAVisibleApp",
                      allClearWith([](auto& i) { i.privateWindowsUnreachable = true; }),
                      {S::ok, S::ok, S::ok, S::ok, S::danger},
                      {"privateApps"},
                      25,
                      RiskLevel::medium},
        ChecklistCase{"UnreachableWindowsAddNothingToVisibleOnes",
                      allClearWith(
                          [](auto& i) {
                              i.privateWindowsUnreachable = true;
                              i.privateAppsVisible = 2;
                          }),
                      {S::ok, S::ok, S::ok, S::ok, S::danger},
                      {"privateApps"},
                      35,
                      RiskLevel::medium}),
    testing::CaseName());

TEST(ChecklistIssuesTest, CarryKeyAndSeverity) {
    const ReadinessState state = ReadinessChecklistEngine().build(allClearWith([](auto& i) {
        i.privateAppsVisible = 3;
        i.desktopFileCount = 2;
        i.notifications = NotificationStatus::mayAppear;
    }));
    const std::vector<ReadinessIssue> expected = {
        ReadinessIssue(LocKey::privateApps, S::danger),
        ReadinessIssue(LocKey::desktop, S::warning),
        ReadinessIssue(LocKey::notifications, S::warning),
    };
    EXPECT_EQ(state.issues, expected);
}

}  // namespace
}  // namespace velvane
