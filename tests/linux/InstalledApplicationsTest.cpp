#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/xdg/InstalledApplications.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/Unprivileged.h"

namespace velvane {
namespace {

using Folders = std::vector<std::filesystem::path>;

// Two system data folders, a missing one between them, and the user's data folder. The
// workspace is made without a display, which the installed applications do not need.
class InstalledApplicationsTest : public ::testing::Test {
  protected:
    void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    void writeApplication(const std::filesystem::path& folder, const std::string& id,
                          const std::string& name, const std::string& extra = "") {
        write(folder / (id + ".desktop"),
              "[Desktop Entry]\nType=Application\nName=" + name + "\n" + extra);
    }

    std::vector<std::string> ids(const std::vector<InstalledApplication>& applications) {
        std::vector<std::string> result;
        for (const auto& application : applications) {
            result.push_back(application.bundleID);
        }
        return result;
    }

    testing::TemporaryDirectory root;
    const std::filesystem::path first = root.path() / "first" / "applications";
    const std::filesystem::path second = root.path() / "second" / "applications";
    const std::filesystem::path user = root.path() / "user" / "applications";
    testing::ScopedEnvironment display{"DISPLAY", std::nullopt};
    testing::ScopedEnvironment dataDirs{"XDG_DATA_DIRS",
                                        (root.path() / "first").string() + ":" +
                                            (root.path() / "missing").string() +
                                            ":relative:" + (root.path() / "second").string()};
    testing::ScopedEnvironment dataHome{"XDG_DATA_HOME", (root.path() / "user").string()};
    testing::ScopedEnvironment locale{"LC_ALL", "de_DE.UTF-8"};
};

TEST_F(InstalledApplicationsTest, FoldersAreTheDataDirsInOrderThenTheDataHome) {
    EXPECT_EQ(InstalledApplications::folders(),
              (Folders{first, root.path() / "missing" / "applications", second, user}));
}

TEST_F(InstalledApplicationsTest, DefaultDataDirsWhenUnsetOrEmpty) {
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        testing::ScopedEnvironment unset("XDG_DATA_DIRS", value);
        EXPECT_EQ(InstalledApplications::folders(),
                  (Folders{"/usr/local/share/applications", "/usr/share/applications", user}));
    }
}

TEST_F(InstalledApplicationsTest, ListsShownApplicationsInFolderOrderWithDuplicates) {
    writeApplication(first, "org.example.Zebra", "Zebra", "Icon=zebra\n");
    writeApplication(first, "org.example.Alpha", "Alpha", "Name[de]=Alfa\n");
    writeApplication(second, "org.example.Zebra", "Zebra Copy");
    writeApplication(second, "org.example.Hidden", "Hidden", "Hidden=true\n");
    writeApplication(second, "org.example.NoDisplay", "NoDisplay", "NoDisplay=true\n");
    write(second / "org.example.Link.desktop", "[Desktop Entry]\nType=Link\nName=Link\n");
    write(second / "org.example.Broken.desktop", "[Desktop Entry]\nType=Application\nName=\xff\n");
    write(second / "org.example.NoGroup.desktop", "Type=Application\nName=No group\n");
    write(second / "notes.txt", "[Desktop Entry]\nType=Application\nName=Text\n");
    writeApplication(second / "nested", "org.example.Nested", "Nested");
    writeApplication(user, "org.example.Mine", "Mine", "garbage line\nIcon=/opt/mine.png\n");
    writeApplication(user, "org.example.Nameless", "");

    X11Workspace workspace;
    const auto installed = workspace.installedApplications();
    EXPECT_EQ(ids(installed), (std::vector<std::string>{"org.example.Alpha", "org.example.Zebra",
                                                        "org.example.Zebra", "org.example.Mine",
                                                        "org.example.Nameless"}));
    ASSERT_EQ(installed.size(), 5u);
    EXPECT_EQ(installed[0].name, "Alfa");
    EXPECT_EQ(installed[0].location, (first / "org.example.Alpha.desktop").string());
    EXPECT_EQ(installed[1], (InstalledApplication{"org.example.Zebra", "Zebra", "zebra",
                                                  (first / "org.example.Zebra.desktop").string()}));
    EXPECT_EQ(installed[2].name, "Zebra Copy");
    EXPECT_EQ(installed[3].icon, "/opt/mine.png");
    EXPECT_EQ(installed[4].name, "");
}

TEST_F(InstalledApplicationsTest, LocateFindsTheFirstOccurrence) {
    writeApplication(first, "org.example.Zebra", "Zebra");
    writeApplication(user, "org.example.Zebra", "Zebra of the user");
    writeApplication(user, "org.example.Mine", "Mine");
    writeApplication(first, "org.example.Secret", "Secret", "NoDisplay=true\n");

    X11Workspace workspace;
    EXPECT_EQ(workspace.locateApplication("org.example.Zebra")->location,
              (first / "org.example.Zebra.desktop").string());
    EXPECT_EQ(workspace.locateApplication("org.example.Mine")->name, "Mine");
    EXPECT_EQ(workspace.locateApplication("org.example.Secret"), std::nullopt);
    EXPECT_EQ(workspace.locateApplication("org.example.Nothing"), std::nullopt);
}

TEST_F(InstalledApplicationsTest, SeesEntriesAddedAndRemovedBetweenCalls) {
    X11Workspace workspace;
    EXPECT_TRUE(workspace.installedApplications().empty());
    writeApplication(second, "org.example.New", "New");
    EXPECT_EQ(ids(workspace.installedApplications()),
              (std::vector<std::string>{"org.example.New"}));
    writeApplication(second, "org.example.New", "Renamed Longer");
    EXPECT_EQ(workspace.installedApplications().front().name, "Renamed Longer");
    std::filesystem::remove(second / "org.example.New.desktop");
    EXPECT_TRUE(workspace.installedApplications().empty());
}

TEST_F(InstalledApplicationsTest, AnUnreadableFolderIsSkipped) {
    writeApplication(first, "org.example.Locked", "Locked");
    writeApplication(user, "org.example.Open", "Open");
    std::filesystem::permissions(first, std::filesystem::perms::owner_all);
    std::filesystem::permissions(user.parent_path(), std::filesystem::perms::all);
    std::filesystem::permissions(user, std::filesystem::perms::all);
    const int code = testing::runUnprivileged(root.path(), [&] {
        X11Workspace workspace;
        const auto installed = workspace.installedApplications();
        return installed.size() == 1 && installed.front().bundleID == "org.example.Open" ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace velvane
