#include <gtest/gtest.h>

#include "Velvane/privacy/PrivateAppsInspector.h"
#include "tests/support/fakes/FakeWorkspace.h"

namespace velvane {
namespace {

using V = PrivateAppVisibility;

class PrivateAppsInspectorTest : public ::testing::Test {
  protected:
    void run(const std::string& id, std::int64_t pid, bool hidden) {
        workspace.launch(
            {.bundleID = id, .localizedName = id + " name", .isHidden = hidden, .processID = pid});
    }

    testing::FakeWorkspace workspace;
};

TEST_F(PrivateAppsInspectorTest, NoPrivateApplicationsGiveZerosAndNoRows) {
    run("a", 1, false);
    EXPECT_EQ(PrivateAppsInspector::report(workspace, {}), (PrivateAppsReport{0, 0, 0, 0}));
    EXPECT_TRUE(PrivateAppsInspector::rows(workspace, {}).empty());
}

TEST_F(PrivateAppsInspectorTest, AnApplicationIsHiddenOnlyWhenEveryInstanceIs) {
    run("visible", 1, false);
    run("hidden", 2, true);
    run("mixed", 3, true);
    run("mixed", 4, false);
    run("both", 5, true);
    run("both", 6, true);
    const std::vector<TargetApp> targets = {
        {"visible", "Visible App"}, {"hidden", "Hidden App"}, {"gone", "Gone App"},
        {"mixed", "Mixed App"},     {"both", "Both Hidden"},  {"visible", "Visible Again"}};

    EXPECT_EQ(PrivateAppsInspector::report(workspace, targets), (PrivateAppsReport{6, 5, 3, 2}));
    const std::vector<PrivateAppRow> expected = {
        {"visible", "Visible App", V::visible}, {"hidden", "Hidden App", V::hidden},
        {"gone", "Gone App", V::notRunning},    {"mixed", "Mixed App", V::visible},
        {"both", "Both Hidden", V::hidden},     {"visible", "Visible Again", V::visible}};
    EXPECT_EQ(PrivateAppsInspector::rows(workspace, targets), expected);
}

TEST_F(PrivateAppsInspectorTest, AsksAfreshOnEveryCall) {
    run("a", 1, false);
    const std::vector<TargetApp> targets = {{"a", "A"}};
    EXPECT_EQ(PrivateAppsInspector::report(workspace, targets).visibleCount, 1);
    workspace.setHidden("a", 1, true);
    EXPECT_EQ(PrivateAppsInspector::report(workspace, targets), (PrivateAppsReport{1, 1, 0, 1}));
    workspace.quit("a");
    EXPECT_EQ(PrivateAppsInspector::report(workspace, targets), (PrivateAppsReport{1, 0, 0, 0}));
}

}  // namespace
}  // namespace velvane
