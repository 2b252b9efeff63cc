#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Velvane/desktop/DesktopController.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

bool installed(const char* program) {
    return ::access(program, X_OK) == 0;
}

constexpr const char* gsettings = "/usr/bin/gsettings";
constexpr const char* compileSchemas = "/usr/bin/glib-compile-schemas";

// The keys MATE's and Nemo's schemas declare for the desktop icons, with their defaults.
constexpr const char* testSchemas = R"(<schemalist>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="show-desktop-icons" type="b"><default>true</default></key>
  </schema>
  <schema id="org.nemo.desktop" path="/org/nemo/desktop/">
    <key name="desktop-layout" type="s"><default>'true::false'</default></key>
  </schema>
</schemalist>
)";

// The real MATE and Cinnamon backends against gsettings, kept in a key file in a temporary
// configuration folder, with the desktops' keys from a schema compiled for the test.
class GsettingsDesktopIconsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!installed(gsettings) || !installed(compileSchemas)) {
            GTEST_SKIP() << "needs gsettings and glib-compile-schemas (Debian package "
                            "libglib2.0-bin)";
        }
        const auto schemas = scratch.path() / "schemas";
        std::filesystem::create_directories(schemas);
        std::ofstream(schemas / "velvane-test.gschema.xml") << testSchemas;
        ASSERT_EQ(runner.run(compileSchemas, {schemas.string()}).exitStatus, 0);
        schemaDirectory.emplace("GSETTINGS_SCHEMA_DIR", schemas.string());
    }

    std::string value(const std::string& schema, const std::string& key) {
        return runner.run(gsettings, {"get", schema, key}).standardOutput;
    }

    testing::TemporaryDirectory scratch;
    testing::ScopedEnvironment backend{"GSETTINGS_BACKEND", "keyfile"};
    testing::ScopedEnvironment config{"XDG_CONFIG_HOME", (scratch.path() / "config").string()};
    testing::ScopedEnvironment home{"HOME", scratch.path().string()};
    testing::ScopedEnvironment noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    std::optional<testing::ScopedEnvironment> schemaDirectory;
    PosixProcessRunner runner;
    testing::InMemoryDefaultsDatabase state;
};

TEST_F(GsettingsDesktopIconsTest, MateHidesAndShowsThroughShowDesktopIcons) {
    const DesktopContext context{runner, DesktopEnvironment::mate, state, "/nonexistent"};
    EXPECT_FALSE(DesktopController::iconsHidden(context));

    DesktopController::setIconsHidden(true, context);
    EXPECT_EQ(value("org.mate.background", "show-desktop-icons"), "false\n");
    EXPECT_TRUE(DesktopController::iconsHidden(context));

    DesktopController::setIconsHidden(false, context);
    EXPECT_EQ(value("org.mate.background", "show-desktop-icons"), "true\n");
    EXPECT_FALSE(DesktopController::iconsHidden(context));
}

struct LayoutCase {
    std::string name;
    // Set before hiding; empty keeps the schema's default.
    std::string layoutBefore;
    std::string printedAfterShowing;
};

class GsettingsCinnamonTest : public GsettingsDesktopIconsTest,
                              public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GsettingsCinnamonTest, HidingTwiceThenShowingPutsBackTheLayout) {
    const DesktopContext context{runner, DesktopEnvironment::cinnamon, state, "/nonexistent"};
    if (!GetParam().layoutBefore.empty()) {
        ASSERT_EQ(runner
                      .run(gsettings,
                           {"set", "org.nemo.desktop", "desktop-layout", GetParam().layoutBefore})
                      .exitStatus,
                  0);
    }
    EXPECT_FALSE(DesktopController::iconsHidden(context));

    DesktopController::setIconsHidden(true, context);
    DesktopController::setIconsHidden(true, context);
    EXPECT_EQ(value("org.nemo.desktop", "desktop-layout"), "'false::false'\n");
    EXPECT_TRUE(DesktopController::iconsHidden(context));

    DesktopController::setIconsHidden(false, context);
    EXPECT_EQ(value("org.nemo.desktop", "desktop-layout"), GetParam().printedAfterShowing);
    EXPECT_FALSE(DesktopController::iconsHidden(context));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GsettingsCinnamonTest,
    ::testing::Values(LayoutCase{"Default", "", "'true::false'\n"},
                      LayoutCase{"EveryMonitor", "'true::true'", "'true::true'\n"},
                      LayoutCase{"SecondaryMonitorOnly", "'false::true'", "'false::true'\n"}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
