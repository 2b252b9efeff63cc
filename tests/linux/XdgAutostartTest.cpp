#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/system/ReplacementTemporaries.h"
#include "platform/linux/system/UniqueFd.h"
#include "platform/linux/xdg/XdgAutostartEntry.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/LastWritten.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/Unprivileged.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kValidator = "/usr/bin/desktop-file-validate";
constexpr const char* kExecutable = "/usr/bin/velvane";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> names(const fs::path& directory) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string expectedEntry(const std::string& execValue) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Velvane\n"
           "Comment=Get ready for a video call and keep private things off a shared screen\n"
           "Exec=" +
           execValue +
           "\n"
           "Icon=app.velvane.Velvane\n"
           "X-GNOME-Autostart-enabled=true\n"
           "X-Velvane-Autostart=true\n";
}

class XdgAutostartTest : public ::testing::Test {
  protected:
    fs::path autostart() const { return scratch.path() / "config" / "autostart"; }
    fs::path ours() const { return autostart() / "app.velvane.Velvane.desktop"; }

    testing::TemporaryDirectory scratch;
    testing::ScopedEnvironment configHome{"XDG_CONFIG_HOME", (scratch.path() / "config").string()};
};

TEST_F(XdgAutostartTest, TheEntryLivesInTheAutostartFolderOfTheConfigHome) {
    EXPECT_EQ(XdgAutostartEntry(kExecutable).file(), ours());
}

TEST_F(XdgAutostartTest, TheRunningExecutableIsThisProgram) {
    const fs::path executable = XdgAutostartEntry::runningExecutable();
    EXPECT_TRUE(executable.is_absolute()) << executable;
    EXPECT_EQ(executable.filename(), "VelvaneAutostartTests");
    EXPECT_TRUE(fs::is_regular_file(executable));
}

struct ExecCase {
    std::string name;
    std::string executable;
    // The Exec value as it stands in the file.
    std::string execValue;
};

class XdgAutostartExecTest : public XdgAutostartTest,
                             public ::testing::WithParamInterface<ExecCase> {};

TEST_P(XdgAutostartExecTest, EnablingWritesAnEntryTheValidatorAccepts) {
    XdgAutostartEntry entry(GetParam().executable);
    EXPECT_FALSE(entry.isEnabled());

    EXPECT_EQ(entry.setEnabled(true), std::nullopt);

    EXPECT_TRUE(entry.isEnabled());
    EXPECT_EQ(readFile(ours()), expectedEntry(GetParam().execValue));
    EXPECT_EQ(names(autostart()), std::vector<std::string>{"app.velvane.Velvane.desktop"})
        << "no temporary file is left";
    if (!testing::programInstalled(kValidator)) {
        GTEST_SKIP() << kValidator << " is not installed (Debian package desktop-file-utils)";
    }
    const ProcessResult result = PosixProcessRunner().run(kValidator, {ours().string()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
}

// A quoted argument escapes " ` $ \ with a backslash, and the value's own escaping doubles
// every backslash again; "%" is doubled everywhere.
INSTANTIATE_TEST_SUITE_P(
    Paths, XdgAutostartExecTest,
    ::testing::Values(ExecCase{"PlainPath", "/usr/bin/velvane", "/usr/bin/velvane"},
                      ExecCase{"PathWithASpace", "/opt/My Apps/velvane",
                               "\"/opt/My Apps/velvane\""},
                      ExecCase{"PathWithAPercentSign", "/opt/100%/velvane", "/opt/100%%/velvane"},
                      ExecCase{"PathWithReservedCharacters", "/opt/a\"b$c\\d'e`f\tg/velvane",
                               "\"/opt/a\\\\\"b\\\\$c\\\\\\\\d'e\\\\`f\\tg/velvane\""}),
    testing::CaseName());

struct ModeCase {
    std::string name;
    mode_t umask;
};

class XdgAutostartModeTest : public XdgAutostartTest,
                             public ::testing::WithParamInterface<ModeCase> {
  protected:
    void SetUp() override { savedMask = ::umask(GetParam().umask); }
    void TearDown() override { ::umask(savedMask); }

    mode_t savedMask = 0;
};

TEST_P(XdgAutostartModeTest, TheEntryIsReadableByAllAndWritableByTheUserAlone) {
    writeFile(ours(), "previous");
    fs::permissions(ours(), fs::perms::owner_read);

    ASSERT_EQ(XdgAutostartEntry(kExecutable).setEnabled(true), std::nullopt);

    EXPECT_EQ(fs::status(ours()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

INSTANTIATE_TEST_SUITE_P(Masks, XdgAutostartModeTest,
                         ::testing::Values(ModeCase{"NoMask", 0}, ModeCase{"UsualMask", 022},
                                           ModeCase{"PrivateMask", 077}),
                         testing::CaseName());

struct StateCase {
    std::string name;
    std::string contents;
    bool enabled;
};

class XdgAutostartStateTest : public XdgAutostartTest,
                              public ::testing::WithParamInterface<StateCase> {};

TEST_P(XdgAutostartStateTest, OurFileCountsAsEnabledUnlessItSaysHidden) {
    writeFile(ours(), GetParam().contents);
    EXPECT_EQ(XdgAutostartEntry(kExecutable).isEnabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Files, XdgAutostartStateTest,
    ::testing::Values(StateCase{"Ours", expectedEntry(kExecutable), true},
                      StateCase{"Hidden", expectedEntry(kExecutable) + "Hidden=true\n", false},
                      StateCase{"HiddenFalse", expectedEntry(kExecutable) + "Hidden=false\n", true},
                      StateCase{"HiddenInAnotherGroup",
                                expectedEntry(kExecutable) + "[Desktop Action x]\nHidden=true\n",
                                true},
                      StateCase{"Damaged", std::string("\xff\xfe garbage\0", 12), true},
                      StateCase{"Empty", "", true}),
    testing::CaseName());

TEST_F(XdgAutostartTest, NoFileAndNoFolderIsDisabled) {
    EXPECT_FALSE(XdgAutostartEntry(kExecutable).isEnabled());
}

TEST_F(XdgAutostartTest, DisablingDeletesOnlyOurFile) {
    writeFile(autostart() / "org.example.Other.desktop", "[Desktop Entry]\nType=Application\n");
    writeFile(autostart() / "app.velvane.Velvane.desktop.orig", "kept");
    XdgAutostartEntry entry(kExecutable);
    ASSERT_EQ(entry.setEnabled(true), std::nullopt);

    EXPECT_EQ(entry.setEnabled(false), std::nullopt);

    EXPECT_FALSE(entry.isEnabled());
    EXPECT_EQ(names(autostart()), (std::vector<std::string>{"app.velvane.Velvane.desktop.orig",
                                                            "org.example.Other.desktop"}));
    EXPECT_EQ(readFile(autostart() / "org.example.Other.desktop"),
              "[Desktop Entry]\nType=Application\n");
}

// The folder is shared with every other program's entries: only our own writers' temporaries
// go, and only those that no save in progress holds.
TEST_F(XdgAutostartTest, EnablingRemovesOnlyTheStaleTemporariesOfOurEntry) {
    const fs::path killed = autostart() / ".app.velvane.Velvane.desktop.k1LLed";
    const fs::path others = autostart() / ".org.example.Other.desktop.0therS";
    writeFile(killed, "[Desktop Entry]\nType=Appl");
    writeFile(others, "[Desktop Entry]\nType=Appl");
    std::string inProgress;
    const UniqueFd live =
        ReplacementTemporaries::create(autostart(), XdgAutostartEntry::fileName, inProgress);
    ASSERT_TRUE(live.valid());
    for (const fs::path& file : {killed, others, fs::path(inProgress)}) {
        ASSERT_TRUE(testing::setLastWrittenAgo(file, std::chrono::hours(2)));
    }

    ASSERT_EQ(XdgAutostartEntry(kExecutable).setEnabled(true), std::nullopt);

    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(others));
    EXPECT_TRUE(fs::exists(inProgress));
    EXPECT_EQ(readFile(ours()), expectedEntry(kExecutable));
}

TEST_F(XdgAutostartTest, DisablingWithoutAFileOrFolderIsNoError) {
    XdgAutostartEntry entry(kExecutable);
    EXPECT_EQ(entry.setEnabled(false), std::nullopt);
    EXPECT_FALSE(fs::exists(autostart()));
    fs::create_directories(autostart());
    EXPECT_EQ(entry.setEnabled(false), std::nullopt);
}

struct DamagedCase {
    std::string name;
    std::string contents;
};

class XdgAutostartDamagedTest : public XdgAutostartTest,
                                public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(XdgAutostartDamagedTest, ADamagedFileIsReplacedByEnablingAndRemovedByDisabling) {
    XdgAutostartEntry entry(kExecutable);
    writeFile(ours(), GetParam().contents);
    ASSERT_EQ(entry.setEnabled(true), std::nullopt);
    EXPECT_EQ(readFile(ours()), expectedEntry(kExecutable));
    EXPECT_TRUE(entry.isEnabled());

    writeFile(ours(), GetParam().contents);
    ASSERT_EQ(entry.setEnabled(false), std::nullopt);
    EXPECT_FALSE(fs::exists(fs::symlink_status(ours())));
}

INSTANTIATE_TEST_SUITE_P(
    Files, XdgAutostartDamagedTest,
    ::testing::Values(DamagedCase{"Garbage", std::string("\xff\xfe garbage\0", 12)},
                      DamagedCase{"Empty", ""},
                      DamagedCase{"Hidden", expectedEntry(kExecutable) + "Hidden=true\n"},
                      DamagedCase{"AnotherProgram", expectedEntry("/usr/bin/another")},
                      DamagedCase{"Truncated", expectedEntry(kExecutable).substr(0, 30)}),
    testing::CaseName());

TEST_F(XdgAutostartTest, AnEmptyOrRelativeProgramPathIsRefused) {
    for (const char* executable : {"", "velvane", "bin/velvane"}) {
        const auto error = XdgAutostartEntry(executable).setEnabled(true);
        ASSERT_TRUE(error.has_value()) << executable;
        EXPECT_NE(error->find("not absolute"), std::string::npos) << *error;
    }
    EXPECT_FALSE(fs::exists(autostart()));
}

TEST_F(XdgAutostartTest, AFolderThatCannotBeCreatedGivesAnError) {
    writeFile(scratch.path() / "config", "a file where the folder should be");
    const auto error = XdgAutostartEntry(kExecutable).setEnabled(true);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(autostart().string()), std::string::npos) << *error;
    EXPECT_EQ(readFile(scratch.path() / "config"), "a file where the folder should be");
}

struct LockedFolderCase {
    std::string name;
    bool previouslyEnabled;
    bool enable;
};

class XdgAutostartLockedFolderTest : public XdgAutostartTest,
                                     public ::testing::WithParamInterface<LockedFolderCase> {};

// Run as another user than root, so that the folder's mode applies.
TEST_P(XdgAutostartLockedFolderTest, AFolderThatCannotBeWrittenGivesAnErrorAndKeepsItsFiles) {
    const LockedFolderCase c = GetParam();
    const fs::path base = scratch.path();
    const fs::path folder = autostart();
    const fs::path file = ours();
    const fs::path errorFile = base / "error";
    const int result = testing::runUnprivileged(base, [&] {
        XdgAutostartEntry entry(kExecutable);
        fs::create_directories(folder);
        if (c.previouslyEnabled && entry.setEnabled(true)) {
            return 1;
        }
        const std::string before = c.previouslyEnabled ? readFile(file) : "";
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        const auto error = entry.setEnabled(c.enable);
        fs::permissions(folder, fs::perms::owner_all);
        if (!error) {
            return 2;
        }
        std::ofstream(errorFile) << *error;
        if (fs::exists(file) != c.previouslyEnabled) {
            return 3;
        }
        if (entry.isEnabled() != c.previouslyEnabled || readFile(file) != before) {
            return 4;
        }
        const std::size_t expectedFiles = c.previouslyEnabled ? 1 : 0;
        return names(folder).size() == expectedFiles ? 0 : 5;
    });
    EXPECT_EQ(result, 0);
    const std::string error = readFile(errorFile);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, XdgAutostartLockedFolderTest,
                         ::testing::Values(LockedFolderCase{"EnablingOverOurEntry", true, true},
                                           LockedFolderCase{"EnablingWithoutAnEntry", false, true},
                                           LockedFolderCase{"DisablingOurEntry", true, false}),
                         testing::CaseName());

}  // namespace
}  // namespace velvane
