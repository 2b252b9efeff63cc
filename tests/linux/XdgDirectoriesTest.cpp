#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "platform/linux/xdg/XdgDirectories.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"

namespace velvane {
namespace {

struct ConfigHomeCase {
    std::string name;
    std::optional<std::string> xdgConfigHome;
    std::string expected;
};

class ConfigHomeTest : public ::testing::TestWithParam<ConfigHomeCase> {};

TEST_P(ConfigHomeTest, UsesAnAbsoluteSettingElseTheHomeFolder) {
    testing::ScopedEnvironment home("HOME", "/home/tester");
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", GetParam().xdgConfigHome);
    EXPECT_EQ(XdgDirectories::configHome(), GetParam().expected);
    EXPECT_EQ(XdgDefaultsDatabase::forCurrentUser().directory(),
              std::filesystem::path(GetParam().expected) / "velvane");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigHomeTest,
    ::testing::Values(ConfigHomeCase{"Set", "/tmp/cfg", "/tmp/cfg"},
                      ConfigHomeCase{"Unset", std::nullopt, "/home/tester/.config"},
                      ConfigHomeCase{"Empty", "", "/home/tester/.config"},
                      ConfigHomeCase{"Relative", "cfg", "/home/tester/.config"}),
    testing::CaseName());

TEST(XdgDirectoriesTest, StateAndDataHomesFollowTheSameRule) {
    testing::ScopedEnvironment home("HOME", "/home/tester");
    testing::ScopedEnvironment state("XDG_STATE_HOME", std::nullopt);
    testing::ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(XdgDirectories::stateHome(), "/home/tester/.local/state");
    EXPECT_EQ(XdgDirectories::dataHome(), "/srv/data");
}

TEST(XdgDirectoriesTest, WithoutHomeTheUsersEntryIsUsed) {
    testing::ScopedEnvironment home("HOME", std::nullopt);
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_TRUE(XdgDirectories::home().is_absolute());
    EXPECT_EQ(XdgDirectories::configHome(), XdgDirectories::home() / ".config");
}

}  // namespace
}  // namespace velvane
