#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Velvane/desktop/DesktopFolder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

class DesktopFolderTest : public ::testing::Test {
  protected:
    std::filesystem::path home() const { return scratch.path() / "home"; }
    std::filesystem::path config() const { return scratch.path() / "config"; }

    testing::TemporaryDirectory scratch;
    testing::ScopedEnvironment homeVariable{"HOME", home().string()};
    testing::ScopedEnvironment configVariable{"XDG_CONFIG_HOME", config().string()};
};

TEST_F(DesktopFolderTest, IsTheDesktopDirectoryOfTheUsersFolders) {
    std::filesystem::create_directories(config());
    std::ofstream(config() / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(DesktopFolder::location(), home() / "Schreibtisch");
}

TEST_F(DesktopFolderTest, IsDesktopInTheHomeFolderWhenTheUsersFoldersNameNone) {
    EXPECT_EQ(DesktopFolder::location(), home() / "Desktop");
}

}  // namespace
}  // namespace velvane
