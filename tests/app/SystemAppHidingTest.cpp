#include <gtest/gtest.h>

#include "Velvane/SystemAppHiding.h"
#include "tests/support/FakeWorkspace.h"

namespace velvane {
namespace {

using Requests = std::vector<std::string>;

AppInstance instance(const std::string& id, std::int64_t pid, bool hidden = false) {
    return AppInstance{.bundleID = id, .localizedName = id, .isHidden = hidden, .processID = pid};
}

class SystemAppHidingTest : public ::testing::Test {
  protected:
    testing::FakeWorkspace workspace;
    SystemAppHiding hiding{workspace};
};

TEST_F(SystemAppHidingTest, AnApplicationThatDoesNotRunIsNeitherRunningNorHiddenAndIsLeftAlone) {
    workspace.launch(instance("org.other", 1));
    EXPECT_FALSE(hiding.isRunning("org.mozilla.firefox"));
    EXPECT_EQ(hiding.isHidden("org.mozilla.firefox"), std::nullopt);
    hiding.hide("org.mozilla.firefox");
    hiding.unhide("org.mozilla.firefox");
    EXPECT_EQ(workspace.requests(), Requests{});
}

TEST_F(SystemAppHidingTest, IsHiddenLooksOnlyAtTheFirstInstance) {
    workspace.launch(instance("signal", 10, /*hidden=*/true));
    workspace.launch(instance("signal", 11, /*hidden=*/false));
    EXPECT_TRUE(hiding.isRunning("signal"));
    EXPECT_EQ(hiding.isHidden("signal"), true);

    workspace.setHidden("signal", 10, false);
    workspace.setHidden("signal", 11, true);
    EXPECT_EQ(hiding.isHidden("signal"), false);
}

TEST_F(SystemAppHidingTest, HideAndUnhideActOnEveryInstanceInOrder) {
    workspace.launch(instance("signal", 10));
    workspace.launch(instance("org.other", 5));
    workspace.launch(instance("signal", 11));

    hiding.hide("signal");
    EXPECT_EQ(workspace.requests(), (Requests{"hide(signal:10)", "hide(signal:11)"}));

    workspace.clearRequests();
    hiding.unhide("signal");
    EXPECT_EQ(workspace.requests(), (Requests{"unhide(signal:10)", "activate(signal:10)",
                                              "unhide(signal:11)", "activate(signal:11)"}));
    EXPECT_EQ(workspace.frontmostApplication()->processID, 11) << "the last instance ends in front";
}

TEST_F(SystemAppHidingTest, IdentifiersCompareExactly) {
    workspace.launch(instance("Signal", 1));
    EXPECT_FALSE(hiding.isRunning("signal"));
    EXPECT_FALSE(hiding.isRunning("Signal "));
}

}  // namespace
}  // namespace velvane
