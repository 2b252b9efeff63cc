#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/xdg/XdgDirectories.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using std::filesystem::perms;

perms permissionsOf(const std::filesystem::path& folder) {
    return std::filesystem::status(folder).permissions();
}

class PrivateRuntimeDirectoryTest : public ::testing::Test {
  protected:
    testing::TemporaryDirectory runtime;
    testing::TemporaryDirectory temporary;
    testing::ScopedEnvironment runtimeVariable{"XDG_RUNTIME_DIR", runtime.path().string()};
    testing::ScopedEnvironment temporaryVariable{"TMPDIR", temporary.path().string()};

    // A fresh folder made for want of $XDG_RUNTIME_DIR/velvane.
    void expectFreshTemporaryFolder(const std::optional<std::filesystem::path>& folder) {
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(folder->parent_path(), temporary.path());
        EXPECT_EQ(folder->filename().string().rfind("velvane-", 0), 0U);
        EXPECT_EQ(permissionsOf(*folder), perms::owner_all);
    }
};

TEST_F(PrivateRuntimeDirectoryTest, IsMadeInTheRuntimeFolderForTheUserAlone) {
    const auto folder = XdgDirectories::privateRuntimeDirectory();
    EXPECT_EQ(folder, runtime.path() / "velvane");
    EXPECT_EQ(permissionsOf(runtime.path() / "velvane"), perms::owner_all);
    EXPECT_EQ(XdgDirectories::privateRuntimeDirectory(), folder);
}

TEST_F(PrivateRuntimeDirectoryTest, AnExistingFolderOfOursIsClosedToOthers) {
    std::filesystem::create_directory(runtime.path() / "velvane");
    std::filesystem::permissions(runtime.path() / "velvane", perms::all);
    EXPECT_EQ(XdgDirectories::privateRuntimeDirectory(), runtime.path() / "velvane");
    EXPECT_EQ(permissionsOf(runtime.path() / "velvane"), perms::owner_all);
}

// The runtime folder is the session's to make, not ours.
TEST_F(PrivateRuntimeDirectoryTest, AMissingRuntimeFolderIsNotMade) {
    const std::filesystem::path missing = runtime.path() / "missing";
    testing::ScopedEnvironment runtimeMissing("XDG_RUNTIME_DIR", missing.string());
    expectFreshTemporaryFolder(XdgDirectories::privateRuntimeDirectory());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PrivateRuntimeDirectoryTest, ALinkInItsPlaceIsNotFollowed) {
    testing::TemporaryDirectory elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.path(), runtime.path() / "velvane");
    expectFreshTemporaryFolder(XdgDirectories::privateRuntimeDirectory());
}

TEST_F(PrivateRuntimeDirectoryTest, AFileInItsPlaceIsNotUsed) {
    std::ofstream(runtime.path() / "velvane");
    expectFreshTemporaryFolder(XdgDirectories::privateRuntimeDirectory());
}

TEST_F(PrivateRuntimeDirectoryTest, AFolderOfAnotherUserIsNotUsed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }
    std::filesystem::create_directory(runtime.path() / "velvane");
    ASSERT_EQ(::chown((runtime.path() / "velvane").c_str(), 65534, 65534), 0);
    expectFreshTemporaryFolder(XdgDirectories::privateRuntimeDirectory());
}

TEST_F(PrivateRuntimeDirectoryTest, WithoutARuntimeFolderEachCallMakesAFreshOne) {
    testing::ScopedEnvironment unset("XDG_RUNTIME_DIR", std::nullopt);
    const auto first = XdgDirectories::privateRuntimeDirectory();
    const auto second = XdgDirectories::privateRuntimeDirectory();
    expectFreshTemporaryFolder(first);
    expectFreshTemporaryFolder(second);
    EXPECT_NE(first, second);
}

TEST_F(PrivateRuntimeDirectoryTest, NoneWhenNoFolderCanBeMade) {
    testing::ScopedEnvironment unset("XDG_RUNTIME_DIR", "relative/run");
    testing::ScopedEnvironment missing("TMPDIR", (temporary.path() / "missing").string());
    EXPECT_EQ(XdgDirectories::privateRuntimeDirectory(), std::nullopt);
}

}  // namespace
}  // namespace velvane
