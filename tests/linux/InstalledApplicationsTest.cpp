#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/xdg/InstalledApplicationCatalog.h"
#include "platform/linux/xdg/InstalledApplications.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/RecordingSystemLog.h"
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

// A lookup, as each row's icon makes, answers from the entries as the last listing read them
// and never reads the folders itself.
TEST_F(InstalledApplicationsTest, LocateAnswersFromTheEntriesLastReadWithoutReadingThem) {
    writeApplication(user, "org.example.Known", "Known", "Icon=known\n");
    writeApplication(first, "org.example.Twice", "Not shown", "NoDisplay=true\n");
    writeApplication(user, "org.example.Twice", "Shown copy");
    InstalledApplicationCatalog catalog;
    EXPECT_EQ(ids(catalog.applications()),
              (std::vector<std::string>{"org.example.Known", "org.example.Twice"}));

    writeApplication(user, "org.example.Later", "Later");
    EXPECT_EQ(catalog.locate("org.example.Later"), std::nullopt);
    EXPECT_EQ(catalog.locate("org.example.Known")->icon, "known");
    EXPECT_EQ(catalog.locate("org.example.Twice")->name, "Shown copy")
        << "the first copy the user can start";

    EXPECT_EQ(catalog.applications().size(), 3u);
    EXPECT_EQ(catalog.locate("org.example.Later")->name, "Later");
}

TEST_F(InstalledApplicationsTest, ALookupBeforeAnyListingWaitsForTheFirstRead) {
    writeApplication(second, "org.example.Early", "Early");
    InstalledApplicationCatalog catalog;
    EXPECT_EQ(catalog.locate("org.example.Early")->name, "Early");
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

TEST_F(InstalledApplicationsTest, AChangeInsideAnEntryIsSeenWithoutAChangeOfItsFolder) {
    writeApplication(user, "org.example.Edited", "Before");
    X11Workspace workspace;
    EXPECT_EQ(workspace.installedApplications().front().name, "Before");
    const auto folderTime = std::filesystem::last_write_time(user);
    {
        std::fstream entry(user / "org.example.Edited.desktop",
                           std::ios::in | std::ios::out | std::ios::binary);
        entry.seekp(static_cast<std::streamoff>(
            std::string("[Desktop Entry]\nType=Application\nName=").size()));
        entry << "Afte";
    }
    std::filesystem::last_write_time(user, folderTime);
    EXPECT_EQ(workspace.installedApplications().front().name, "Aftere");
}

// A file named like a desktop entry that is no entry to read: each is passed over without
// waiting, once in the log however often the folders are read, and the other entries are
// still listed.
struct UnreadableEntryCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    const char* reason;
};

class UnreadableEntryTest : public InstalledApplicationsTest,
                            public ::testing::WithParamInterface<UnreadableEntryCase> {};

TEST_P(UnreadableEntryTest, IsSkippedAndSaidOnceInTheLog) {
    const UnreadableEntryCase& c = GetParam();
    writeApplication(user, "org.example.Before", "Before");
    writeApplication(user, "org.example.Zafter", "After");
    const auto file = user / "org.example.Bad.desktop";
    c.make(file);

    testing::RecordingSystemLog log;
    X11Workspace workspace(&log);
    EXPECT_EQ(ids(workspace.installedApplications()),
              (std::vector<std::string>{"org.example.Before", "org.example.Zafter"}));
    writeApplication(user, "org.example.New", "New");
    EXPECT_EQ(workspace.installedApplications().size(), 3u) << "read again";
    EXPECT_EQ(workspace.locateApplication("org.example.Bad"), std::nullopt);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Velvane: se pasa por alto la entrada de escritorio " +
                                        file.string() + ": " + c.reason}));
}

void makeFifo(const std::filesystem::path& file) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
}

// Sparse, so that it takes no room on the disk.
void makeLargeFile(const std::filesystem::path& file, off_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string head = "[Desktop Entry]\nType=Application\nName=Large\n";
    ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableEntryTest,
    ::testing::Values(UnreadableEntryCase{"Fifo", makeFifo, "no es un archivo regular"},
                      UnreadableEntryCase{"SymlinkToDevZero",
                                          [](const std::filesystem::path& file) {
                                              std::filesystem::create_symlink("/dev/zero", file);
                                          },
                                          "no es un archivo regular"},
                      UnreadableEntryCase{"ThreeHundredMegabytes",
                                          [](const std::filesystem::path& file) {
                                              makeLargeFile(file, 300L * 1024 * 1024);
                                          },
                                          "ocupa más de 1 MiB"},
                      UnreadableEntryCase{"OneByteOverTheLimit",
                                          [](const std::filesystem::path& file) {
                                              makeLargeFile(file,
                                                            DesktopEntry::maximumFileSize + 1);
                                          },
                                          "ocupa más de 1 MiB"}),
    testing::CaseName());

TEST_F(InstalledApplicationsTest, AnEntryOfExactlyTheLimitIsRead) {
    const auto file = user / "org.example.Padded.desktop";
    std::string text = "[Desktop Entry]\nType=Application\nName=Padded\n";
    text.resize(DesktopEntry::maximumFileSize, '#');
    write(file, text);
    X11Workspace workspace;
    EXPECT_EQ(ids(workspace.installedApplications()),
              std::vector<std::string>{"org.example.Padded"});
}

TEST_F(InstalledApplicationsTest, ManyEntriesReadInParallelKeepTheirOrder) {
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "org.example.App%04d", i);
        writeApplication(i % 2 == 0 ? first : second, id, id);
    }
    for (const auto& folder : {first, second}) {
        for (int i = folder == first ? 0 : 1; i < 1000; i += 2) {
            char id[32];
            std::snprintf(id, sizeof id, "org.example.App%04d", i);
            expected.emplace_back(id);
        }
    }
    X11Workspace workspace;
    EXPECT_EQ(ids(workspace.installedApplications()), expected);
}

}  // namespace
}  // namespace velvane
