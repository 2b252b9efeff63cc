#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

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

struct BaseDirectoryCase {
    std::string name;
    const char* variable;
    std::filesystem::path (*directory)();
    std::optional<std::string> value;
    std::string expected;
};

class BaseDirectoryTest : public ::testing::TestWithParam<BaseDirectoryCase> {};

TEST_P(BaseDirectoryTest, UsesAnAbsoluteSettingElseItsFolderInTheHomeFolder) {
    testing::ScopedEnvironment home("HOME", "/home/tester");
    testing::ScopedEnvironment variable(GetParam().variable, GetParam().value);
    EXPECT_EQ(GetParam().directory(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseDirectoryTest,
    ::testing::Values(BaseDirectoryCase{"StateSet", "XDG_STATE_HOME", XdgDirectories::stateHome,
                                        "/srv/state", "/srv/state"},
                      BaseDirectoryCase{"StateUnset", "XDG_STATE_HOME", XdgDirectories::stateHome,
                                        std::nullopt, "/home/tester/.local/state"},
                      BaseDirectoryCase{"StateEmpty", "XDG_STATE_HOME", XdgDirectories::stateHome,
                                        "", "/home/tester/.local/state"},
                      BaseDirectoryCase{"StateRelative", "XDG_STATE_HOME",
                                        XdgDirectories::stateHome, "state",
                                        "/home/tester/.local/state"},
                      BaseDirectoryCase{"DataSet", "XDG_DATA_HOME", XdgDirectories::dataHome,
                                        "/srv/data", "/srv/data"},
                      BaseDirectoryCase{"DataUnset", "XDG_DATA_HOME", XdgDirectories::dataHome,
                                        std::nullopt, "/home/tester/.local/share"},
                      BaseDirectoryCase{"DataEmpty", "XDG_DATA_HOME", XdgDirectories::dataHome, "",
                                        "/home/tester/.local/share"},
                      BaseDirectoryCase{"DataRelative", "XDG_DATA_HOME", XdgDirectories::dataHome,
                                        "data", "/home/tester/.local/share"}),
    testing::CaseName());

std::filesystem::path passwordDatabaseHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

struct HomeCase {
    std::string name;
    std::optional<std::string> value;
};

class UnusableHomeTest : public ::testing::TestWithParam<HomeCase> {};

TEST_P(UnusableHomeTest, GivesWayToTheUsersEntry) {
    testing::ScopedEnvironment home("HOME", GetParam().value);
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(XdgDirectories::home(), passwordDatabaseHome());
    EXPECT_EQ(XdgDirectories::configHome(), passwordDatabaseHome() / ".config");
}

INSTANTIATE_TEST_SUITE_P(Values, UnusableHomeTest,
                         ::testing::Values(HomeCase{"Unset", std::nullopt}, HomeCase{"Empty", ""},
                                           HomeCase{"Relative", "home/tester"}),
                         testing::CaseName());

TEST(XdgDirectoriesTest, WithoutHomeTheUsersEntryIsUsed) {
    testing::ScopedEnvironment home("HOME", std::nullopt);
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_TRUE(XdgDirectories::home().is_absolute());
    EXPECT_EQ(XdgDirectories::configHome(), XdgDirectories::home() / ".config");
}

}  // namespace
}  // namespace velvane
