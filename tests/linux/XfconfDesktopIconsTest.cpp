#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/desktop/DesktopChecker.h"
#include "Velvane/desktop/DesktopController.h"
#include "Velvane/privacy/FixEverything.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"
#include "platform/linux/xdg/XdgDirectories.h"
#include "tests/support/ProcessResultPrinter.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingAppHiding.h"
#include "tests/support/harness/SessionBusHarness.h"

namespace velvane {
namespace {

bool installed(const char* program) {
    return ::access(program, X_OK) == 0;
}

constexpr const char* xfconfQuery = "/usr/bin/xfconf-query";

// The real XFCE backend against xfconfd, activated on a private session bus whose HOME and
// XDG folders are temporary.
class XfconfDesktopIconsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::SessionBusHarness::available() || !installed(xfconfQuery)) {
            GTEST_SKIP() << "needs dbus-daemon and xfconf-query (Debian packages dbus-daemon and "
                            "xfconf)";
        }
        bus = std::make_unique<testing::SessionBusHarness>();
        state = std::make_unique<XdgDefaultsDatabase>(XdgDirectories::stateHome() / "velvane");
    }

    DesktopContext context() {
        return {runner, DesktopEnvironment::xfce, *state, XdgDirectories::home() / "Desktop"};
    }

    // The property as xfconf-query itself shows it: exit 1, no output and a message naming the
    // property while it is unset.
    ProcessResult style() {
        return runner.run(xfconfQuery, {"-c", "xfce4-desktop", "-p", "/desktop-icons/style"});
    }

    void setStyle(const std::string& value) {
        ASSERT_EQ(runner
                      .run(xfconfQuery, {"-c", "xfce4-desktop", "-p", "/desktop-icons/style", "-n",
                                         "-t", "int", "-s", value})
                      .exitStatus,
                  0);
    }

    static ProcessResult printed(std::string output) {
        return {.launched = true, .exitStatus = 0, .standardOutput = std::move(output)};
    }
    static ProcessResult unset() {
        return {.launched = true,
                .exitStatus = 1,
                .standardError =
                    "Property \"/desktop-icons/style\" does not exist on channel "
                    "\"xfce4-desktop\".\n"};
    }

    std::unique_ptr<testing::SessionBusHarness> bus;
    std::unique_ptr<XdgDefaultsDatabase> state;
    PosixProcessRunner runner;
};

TEST_F(XfconfDesktopIconsTest, AnUnsetStyleShowsIconsAndComesBackUnsetAfterHiding) {
    ASSERT_EQ(style(), unset());
    EXPECT_FALSE(DesktopController::iconsHidden(context()));

    DesktopController::setIconsHidden(true, context());
    EXPECT_EQ(style(), printed("0\n"));
    EXPECT_TRUE(DesktopController::iconsHidden(context()));

    DesktopController::setIconsHidden(false, context());
    EXPECT_EQ(style(), unset());
    EXPECT_FALSE(DesktopController::iconsHidden(context()));
}

TEST_F(XfconfDesktopIconsTest, AStyleOfItsOwnComesBackAfterHidingTwiceAndARestart) {
    setStyle("2");
    DesktopController::setIconsHidden(true, context());
    DesktopController::setIconsHidden(true, context());
    EXPECT_EQ(style(), printed("0\n"));

    const auto keptIn = bus->stateHome() / "velvane" / "xfce4-desktop.desktop-icons.style";
    EXPECT_TRUE(std::filesystem::is_regular_file(keptIn)) << keptIn;

    XdgDefaultsDatabase stateAfterRestart(XdgDirectories::stateHome() / "velvane");
    DesktopController::setIconsHidden(
        false, {runner, DesktopEnvironment::xfce, stateAfterRestart, "/nonexistent"});
    EXPECT_EQ(style(), printed("2\n"));
}

// The value kept at an earlier hiding is replaced by the later answer that the style is unset.
TEST_F(XfconfDesktopIconsTest, AStyleUnsetSinceTheLastHidingComesBackUnset) {
    setStyle("2");
    DesktopController::setIconsHidden(true, context());
    DesktopController::setIconsHidden(false, context());
    ASSERT_EQ(style(), printed("2\n"));
    ASSERT_EQ(runner.run(xfconfQuery, {"-c", "xfce4-desktop", "-p", "/desktop-icons/style", "-r"})
                  .exitStatus,
              0);

    DesktopController::setIconsHidden(true, context());
    EXPECT_EQ(style(), printed("0\n"));
    DesktopController::setIconsHidden(false, context());
    EXPECT_EQ(style(), unset());
}

TEST_F(XfconfDesktopIconsTest, FixEverythingHidesTheIconsAndTheCheckSeesIt) {
    std::filesystem::create_directories(context().desktopFolder / "Projects");
    std::ofstream(context().desktopFolder / "salary.ods") << "numbers";

    testing::RecordingAppHiding apps;
    HideEngine engine(apps);
    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store(defaults);
    EXPECT_TRUE(FixEverything::run(engine, store, context()));

    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(style(), printed("0\n"));
    EXPECT_EQ(DesktopChecker::check(context()),
              (DesktopChecker::Report{.fileCount = 2, .iconsHidden = true}));
}

}  // namespace
}  // namespace velvane
