#include <gtest/gtest.h>

#include "Velvane/readiness/CompatibilityProbe.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"

namespace velvane {
namespace {

class FixedSystem : public SystemInfo {
  public:
    explicit FixedSystem(int level) : level_(level) {}
    int systemMajorVersion() override { return level_; }

  private:
    int level_;
};

struct ProbeCase {
    std::string name;
    int level;
    bool camera;
    bool microphone;
    std::vector<std::string> installed;
    bool running;
    CompatibilityResult expected;
};

class CompatibilityProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(CompatibilityProbeTest, GathersAndJudgesTheFacts) {
    const ProbeCase& c = GetParam();
    testing::FakeWorkspace workspace;
    std::vector<InstalledApplication> installed;
    for (const std::string& id : c.installed) {
        installed.push_back({id, id, "", ""});
        if (c.running) {
            workspace.launch({.bundleID = id, .processID = 1});
        }
    }
    workspace.setInstalled(installed);
    FixedSystem system(c.level);
    const CompatibilitySources sources{system, workspace, [&] { return c.camera; },
                                       [&] { return c.microphone; }};
    EXPECT_EQ(CompatibilityProbe::run(sources), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompatibilityProbeTest,
    ::testing::Values(
        ProbeCase{"NothingInstalled", 14, false, false, {}, false, {true, false, false, {}}},
        ProbeCase{
            "OlderSystem", 13, true, true, {"us.zoom.xos"}, false, {false, true, true, {"Zoom"}}},
        ProbeCase{"BothTeamsOnce",
                  14,
                  true,
                  false,
                  {"com.microsoft.teams", "com.microsoft.teams2"},
                  false,
                  {true, true, false, {"Teams"}}},
        ProbeCase{"BrowserIsMeet",
                  14,
                  false,
                  true,
                  {"com.google.Chrome"},
                  false,
                  {true, false, true, {"Meet"}}},
        ProbeCase{"LinuxApplicationIDs",
                  14,
                  true,
                  true,
                  {"com.discordapp.Discord", "teams-for-linux", "google-chrome", "org.other"},
                  false,
                  {true, true, true, {"Teams", "Discord", "Meet"}}},
        ProbeCase{"RunningMakesNoDifference",
                  14,
                  true,
                  true,
                  {"discord"},
                  true,
                  {true, true, true, {"Discord"}}}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
