#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/linux/X11WorkspaceFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"

namespace velvane::testing {
namespace {

struct IdCase {
    std::string name;
    // Desktop-file ID -> the lines of its [Desktop Entry] group after Type=Application.
    std::map<std::string, std::string> entries;
    TestWindow window;
    std::string expectedID;
    std::string expectedName;
};

class X11ApplicationIdTest : public X11WorkspaceFixture,
                             public ::testing::WithParamInterface<IdCase> {};

TEST_P(X11ApplicationIdTest, NamesTheApplicationAsItsDesktopEntryDoes) {
    ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    for (const auto& [id, body] : GetParam().entries) {
        writeDesktopEntry(id, body);
    }
    XTestClient& client = startClient();
    mapManaged(client, GetParam().window);
    const auto all = workspace->runningApplications();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().bundleID, GetParam().expectedID);
    EXPECT_EQ(all.front().localizedName, GetParam().expectedName);
    EXPECT_EQ(all.front().processID, client.pid());
}

class X11ApplicationOwnerTest : public X11WorkspaceFixture {};

TestWindow withClass(std::string instance, std::string className) {
    return {.name = "main", .instance = std::move(instance), .className = std::move(className)};
}

TestWindow withGtkID(std::string instance, std::string className, std::string id) {
    TestWindow window = withClass(std::move(instance), std::move(className));
    window.gtkApplicationID = std::move(id);
    return window;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11ApplicationIdTest,
    ::testing::Values(
        IdCase{
            "StartupWMClassMatchesTheInstance",
            {{"org.example.Editor", "Name=Editor\nName[de]=Bearbeiter\nStartupWMClass=ed-main\n"}},
            withClass("ed-main", "Ed"),
            "org.example.Editor",
            "Bearbeiter"},
        IdCase{"StartupWMClassMatchesTheClass",
               {{"org.example.Editor", "Name=Editor\nStartupWMClass=EdClass\n"}},
               withClass("ed", "EdClass"),
               "org.example.Editor",
               "Editor"},
        IdCase{"AnExactMatchOnTheClassBeatsOneOnTheInstance",
               {{"by-class", "Name=By class\nStartupWMClass=Shared\n"},
                {"by-instance", "Name=By instance\nStartupWMClass=shared\n"}},
               withClass("shared", "Shared"),
               "by-class",
               "By class"},
        IdCase{"StartupWMClassBeforeTheFileID",
               {{"notes", "Name=Notes file\n"},
                {"org.example.Notes", "Name=Notes\nStartupWMClass=notes\n"}},
               withClass("notes", "Notes"),
               "org.example.Notes",
               "Notes"},
        IdCase{"FileIDMatchesTheInstanceExactly",
               {{"notes", "Name=Notes\n"}},
               withClass("notes", "Notizen"),
               "notes",
               "Notes"},
        IdCase{"FileIDMatchesTheClassLowerCasedWithDashes",
               {{"my-notes", "Name=My Notes\n"}},
               withClass("mn", "My Notes"),
               "my-notes",
               "My Notes"},
        IdCase{"HiddenAndNonApplicationEntriesDoNotMatch",
               {{"gone", "Name=Gone\nHidden=true\n"}},
               withClass("gone", "Gone"),
               "Gone",
               "Gone"},
        IdCase{"NoDisplayEntriesStillName",
               {{"helper", "Name=Helper\nNoDisplay=true\n"}},
               withClass("helper", "Helper"),
               "helper",
               "Helper"},
        IdCase{"GtkApplicationID",
               {{"org.example.Gtk", "Name=Gtk Example\n"}},
               withGtkID("gtk-example", "Gtk-example", "org.example.Gtk"),
               "org.example.Gtk",
               "Gtk Example"},
        IdCase{"GtkApplicationIDWithoutAnEntry",
               {},
               withGtkID("gtk-example", "Gtk-example", "org.example.Other"),
               "org.example.Other",
               "Gtk-example"},
        IdCase{"FallsBackToTheClass", {}, withClass("solo", "Solo"), "Solo", "Solo"},
        IdCase{"FallsBackToTheInstanceWithoutAClass", {}, withClass("solo", ""), "solo", "solo"},
        IdCase{"NotUtf8IsReadAsLatin1",
               {},
               withClass("caf\xE9", "Caf\xE9"),
               "Caf\xC3\xA9",
               "Caf\xC3\xA9"}),
    CaseName());

TEST_F(X11ApplicationOwnerTest, WindowsWithoutOrWithAnEmptyWmClassAreNeverListed) {
    XTestClient& client = startClient();
    mapManaged(client, {.name = "none"});
    mapManaged(client, {.name = "empty", .emptyClass = true});
    startApplication("visible", "Visible");
    const auto all = workspace->runningApplications();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().bundleID, "Visible");
}

TEST_F(X11ApplicationOwnerTest, WindowsWithoutAProcessFormOneInstancePerApplication) {
    XTestClient& first = startClient();
    mapManaged(first,
               {.name = "a", .instance = "nopid", .className = "NoPid", .withoutProcessID = true});
    XTestClient& second = startClient();
    mapManaged(second,
               {.name = "b", .instance = "nopid", .className = "NoPid", .withoutProcessID = true});
    const auto instances = instancesOf("NoPid");
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances.front().processID, 0);
    EXPECT_EQ(instances.front().windows.size(), 2u);
}

TEST_F(X11ApplicationOwnerTest, ASandboxedProcessIsNamedByItsSandbox) {
    const std::filesystem::path sandbox = harness->folder() / "sandbox";
    writeFile(sandbox / ".flatpak-info",
              "[Application]\nname=org.example.Sandboxed\nruntime=runtime/org.example/x86_64/1\n");
    writeDesktopEntry("org.example.Sandboxed", "Name=Sandboxed\n");
    XTestClient& client = startClient();
    ASSERT_TRUE(client.enterSandbox(sandbox)) << "the client could not change its root";
    mapManaged(client, withGtkID("sandboxed-app", "Sandboxed-app", "org.example.Gtk"));
    const auto all = workspace->runningApplications();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().bundleID, "org.example.Sandboxed");
    EXPECT_EQ(all.front().localizedName, "Sandboxed");
}

TEST_F(X11ApplicationOwnerTest, ADesktopEntryWrittenLaterIsUsedAtTheNextListing) {
    startApplication("late", "Late");
    EXPECT_EQ(firstInstance("Late").localizedName, "Late");
    writeDesktopEntry("org.example.Late", "Name=Late Entry\nStartupWMClass=Late\n");
    EXPECT_TRUE(instancesOf("Late").empty());
    EXPECT_EQ(firstInstance("org.example.Late").localizedName, "Late Entry");
}

}  // namespace
}  // namespace velvane::testing
