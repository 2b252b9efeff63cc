/*
 * Checks how CompositorWorkspace turns a compositor's window list into application instances,
 * requests and events, without a real compositor running. Each test fills the list and the active
 * window of a recording fake, calls the workspace, and compares the returned instances or the
 * request strings the fake collected. Changes reach the workspace only when a test calls
 * `announce`, so several edits can be made to look like one change. Names and IDs come from
 * desktop entries in a temporary data directory, which the fixture puts in place through
 * environment variables. The last test uses the same fake to check the system level that
 * CompositorSystemInfo reports.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/wayland/CompositorSystemInfo.h"
#include "platform/linux/wayland/CompositorWorkspace.h"
#include "tests/linux/RecordingCompositorWindows.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"

namespace velvane::testing {
namespace {

// The process ID the workspace is told is its own. Windows carrying it stand for Velvane's own, so
// the other windows in these tests use different numbers such as 10 or 20.
constexpr std::int64_t kOwnProcess = 99;

std::filesystem::path makeDataHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velvane-wl-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` itself, so `made` points into that string and is
    // valid only while it lives. The return below copies it into a path in time.
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    std::filesystem::create_directories(std::filesystem::path(made) / "applications");
    return made;
}

// A native Wayland client has a single app ID, so it fills both the instance and the class of the
// hints.
CompositorWindow wayland(std::uint64_t id, std::string appID, std::int64_t pid) {
    CompositorWindow window;
    window.id = id;
    window.hints = {WindowClass{appID, appID}, pid, std::nullopt};
    return window;
}

CompositorWindow xwayland(std::uint64_t id, std::string instance, std::string className,
                          std::int64_t pid) {
    CompositorWindow window;
    window.id = id;
    window.hints = {WindowClass{std::move(instance), std::move(className)}, pid, std::nullopt};
    return window;
}

// Leaves the class hint at its default, so that only the process ID, and whatever `named` adds,
// can identify the window.
CompositorWindow classless(std::uint64_t id, std::int64_t pid) {
    CompositorWindow window;
    window.id = id;
    window.hints.processID = pid;
    return window;
}

// As KWin gives an XWayland window's class.
CompositorWindow lowerCased(CompositorWindow window) {
    // Sets only the flag and doesn't change the text: the caller has to pass a class that is
    // already in lower case.
    window.hints.classLowerCased = true;
    return window;
}

// Sets the ID the compositor itself gives for the window, which is separate from the class in the
// hints.
CompositorWindow named(CompositorWindow window, std::string applicationID) {
    window.applicationID = std::move(applicationID);
    return window;
}

class CompositorWorkspaceTest : public ::testing::Test {
  protected:
    // The data home holds just the two entries written here, and XDG_DATA_DIRS names a directory
    // that is never created, so applications installed on the machine can't affect a match. The
    // German locale makes the Editor's expected name "Bearbeiter". The entries are written after
    // `workspace` is constructed but before any test queries it.
    CompositorWorkspaceTest()
        : dataHome_(makeDataHome()),
          home_("XDG_DATA_HOME", dataHome_.string()),
          dirs_("XDG_DATA_DIRS", (dataHome_ / "none").string()),
          locale_("LC_ALL", "de_DE.UTF-8") {
        writeEntry("org.example.Editor", "Name=Editor\nName[de]=Bearbeiter\n");
        writeEntry("terminal", "Name=Terminal\nStartupWMClass=XTerm\n");
    }
    ~CompositorWorkspaceTest() override { std::filesystem::remove_all(dataHome_); }

    // `id` becomes the file name without its suffix, which is the ID the tests expect back. `body`
    // holds only the keys that differ, since the group header and the type are written here.
    void writeEntry(const std::string& id, const std::string& body) {
        std::ofstream(dataHome_ / "applications" / (id + ".desktop"))
            << "[Desktop Entry]\nType=Application\n"
            << body;
    }

    // From now on every launch and activation goes to `events`, as "launch <id>" or
    // "activation <id>".
    void recordEvents() {
        // Windows already listed at this point count as known, so tests set up their starting list
        // before calling this. The observers dereference `bundleID`, so every reported instance
        // must have one.
        workspace.observeLaunches(
            [this](const AppInstance& i) { events.push_back("launch " + *i.bundleID); });
        workspace.observeActivations(
            [this](const AppInstance& i) { events.push_back("activation " + *i.bundleID); });
    }

    std::vector<std::string> events;
    // Declaration order matters from here on: the directory must exist before the variables name
    // it, and `compositor` must be constructed before the workspace that uses it and destroyed
    // after it.
    std::filesystem::path dataHome_;
    ScopedEnvironment home_;
    ScopedEnvironment dirs_;
    ScopedEnvironment locale_;
    RecordingCompositorWindows compositor;
    CompositorWorkspace workspace{compositor, kOwnProcess};
};

// An empty `expectedID` means the window must not be listed at all; `expectedName` is then not
// looked at.
struct OwnerCase {
    std::string name;
    CompositorWindow window;
    std::optional<std::string> expectedID;
    std::optional<std::string> expectedName;
};

class CompositorWindowOwnerTest : public CompositorWorkspaceTest,
                                  public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(CompositorWindowOwnerTest, NamesTheApplicationByItsDesktopEntry) {
    compositor.list = {GetParam().window};
    const auto instances = workspace.runningApplications();
    if (!GetParam().expectedID) {
        EXPECT_TRUE(instances.empty());
        return;
    }
    // An assertion rather than an expectation, because `front()` on an empty list would be
    // undefined.
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances.front().bundleID, GetParam().expectedID);
    EXPECT_EQ(instances.front().localizedName, GetParam().expectedName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositorWindowOwnerTest,
    ::testing::Values(
        OwnerCase{"WaylandAppIdIsTheDesktopFileId", wayland(1, "org.example.Editor", 10),
                  "org.example.Editor", "Bearbeiter"},
        OwnerCase{"XWaylandClassMatchesStartupWMClass", xwayland(1, "xterm", "XTerm", 10),
                  "terminal", "Terminal"},
        OwnerCase{"ALowerCasedClassMatchesStartupWMClassWhateverItsCase",
                  lowerCased(xwayland(1, "xterm", "xterm", 10)), "terminal", "Terminal"},
        OwnerCase{"WithoutAnExactMatchStartupWMClassIsMatchedWithoutCase",
                  xwayland(1, "xterm", "xterm", 10), "terminal", "Terminal"},
        OwnerCase{"CompositorsOwnIdWins",
                  named(xwayland(1, "editor-bin", "EditorBin", 10), "org.example.Editor"),
                  "org.example.Editor", "Bearbeiter"},
        OwnerCase{"UnknownCompositorIdFallsBackToTheHints",
                  named(xwayland(1, "xterm", "XTerm", 10), "window:7"), "terminal", "Terminal"},
        OwnerCase{"NoEntryKeepsTheClass", wayland(1, "org.example.Unknown", 10),
                  "org.example.Unknown", "org.example.Unknown"},
        OwnerCase{"OnlyACompositorIdNamesItself", named(classless(1, 10), "org.example.Other"),
                  "org.example.Other", "org.example.Other"},
        OwnerCase{"NoClassAndNoIdIsNotListed", classless(1, 10), std::nullopt, std::nullopt},
        OwnerCase{"OwnWindowsAreNotListed", wayland(1, "org.example.Editor", kOwnProcess),
                  std::nullopt, std::nullopt}),
    CaseName());

// Windows 1 and 3 share application and process and form one instance. Dialog 4 has a class of its
// own but joins them through `transientFor`. Window 2 has the same application in process 20, so
// it stands apart. The terminal's only window is minimized, which makes that instance hidden.
TEST_F(CompositorWorkspaceTest, GroupsWindowsIntoInstancesByApplicationAndProcess) {
    CompositorWindow dialog = wayland(4, "org.example.Dialogs", 10);
    dialog.transientFor = 1;
    dialog.normal = false;
    CompositorWindow minimized = xwayland(5, "xterm", "XTerm", 30);
    minimized.minimized = true;
    compositor.list = {wayland(1, "org.example.Editor", 10), wayland(2, "org.example.Editor", 20),
                       wayland(3, "org.example.Editor", 10), dialog, minimized};

    const auto instances = workspace.runningApplications();

    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(instances[0].processID, 10);
    EXPECT_EQ(instances[0].windows, (std::vector<std::uint64_t>{1, 3, 4}));
    EXPECT_FALSE(instances[0].isHidden);
    EXPECT_EQ(instances[1].processID, 20);
    EXPECT_EQ(instances[2].bundleID, "terminal");
    EXPECT_TRUE(instances[2].isHidden);
    EXPECT_EQ(instances[2].minimizedWindows, (std::vector<std::uint64_t>{5}));
    EXPECT_EQ(workspace.runningApplications("org.example.Editor").size(), 2u);
}

TEST_F(CompositorWorkspaceTest, AnInstanceWithOnlyDialogsIsAnAccessory) {
    CompositorWindow panel = wayland(1, "org.example.Editor", 10);
    panel.normal = false;
    compositor.list = {panel};
    EXPECT_EQ(workspace.runningApplications().front().activationPolicy,
              ActivationPolicy::accessory);
}

TEST_F(CompositorWorkspaceTest, HidesOnlyTheWindowsThatWereVisible) {
    CompositorWindow minimized = wayland(2, "org.example.Editor", 10);
    minimized.minimized = true;
    compositor.list = {wayland(1, "org.example.Editor", 10), minimized,
                       wayland(3, "org.example.Editor", 10)};
    // Window 2 is already minimized, so the request names 1 and 3 only.
    workspace.hide(workspace.runningApplications().front());
    EXPECT_EQ(compositor.requests, (std::vector<std::string>{"minimize 1,3"}));
}

TEST_F(CompositorWorkspaceTest, HidesTheWindowsOfSeveralInstancesInOneRequest) {
    compositor.list = {wayland(1, "org.example.Editor", 10), wayland(2, "terminal", 20),
                       wayland(3, "org.example.Editor", 11)};
    workspace.hideAll(workspace.runningApplications());
    EXPECT_EQ(compositor.requests, (std::vector<std::string>{"minimize 1,2,3"}));

    compositor.requests.clear();
    workspace.hideAll({});
    EXPECT_TRUE(compositor.requests.empty()) << "nothing to hide sends nothing";
}

// Each window is brought back by activating it, which takes the focus along, so the previously
// active window 7 is activated again at the end.
TEST_F(CompositorWorkspaceTest, RestoresInOrderAndGivesTheFocusBack) {
    compositor.active = 7;
    workspace.restoreWindows({3, 1});
    EXPECT_EQ(compositor.requests,
              (std::vector<std::string>{"activate 3", "activate 1", "activate 7"}));
}

TEST_F(CompositorWorkspaceTest, RestoringNothingSendsNothing) {
    compositor.active = 7;
    workspace.restoreWindows({});
    EXPECT_TRUE(compositor.requests.empty());
}

TEST_F(CompositorWorkspaceTest, ActivatesTheInstancesTopmostWindow) {
    compositor.list = {wayland(1, "org.example.Editor", 10), wayland(2, "terminal", 20),
                       wayland(3, "org.example.Editor", 10)};
    // The list runs from bottom to top: of the Editor's windows 1 and 3, the later one is topmost.
    workspace.activateIgnoringOtherApps(workspace.runningApplications().front());
    EXPECT_EQ(compositor.requests, (std::vector<std::string>{"activate 3"}));
}

// Each `announce` follows one change and yields one event. Window 3 is a launch although the
// Editor's process 10 already has window 1, so a new window is enough.
TEST_F(CompositorWorkspaceTest, ReportsLaunchesAndActivationsOnChanges) {
    compositor.list = {wayland(1, "org.example.Editor", 10)};
    compositor.active = 1;
    recordEvents();

    compositor.list.push_back(wayland(2, "terminal", 20));
    compositor.announce();
    compositor.active = 2;
    compositor.announce();
    compositor.list.push_back(wayland(3, "org.example.Editor", 10));
    compositor.announce();

    EXPECT_EQ(events, (std::vector<std::string>{"launch terminal", "activation terminal",
                                                "launch org.example.Editor"}));
}

// A compositor may show a minimized window again without giving it the focus (GNOME Shell
// does when its stage has not been drawn since): that is reported as a launch, so that privacy
// mode hides it again. A window that stays minimized, or is minimized, is not.
TEST_F(CompositorWorkspaceTest, AWindowShownAgainWithoutTheFocusIsALaunch) {
    CompositorWindow hidden = wayland(1, "org.example.Editor", 10);
    hidden.minimized = true;
    CompositorWindow stillHidden = wayland(2, "terminal", 20);
    stillHidden.minimized = true;
    compositor.list = {hidden, stillHidden, wayland(3, "org.example.Other", 30)};
    compositor.active = 3;
    recordEvents();

    compositor.list[0].minimized = false;
    compositor.announce();
    EXPECT_EQ(events, std::vector<std::string>{"launch org.example.Editor"});

    events.clear();
    compositor.list[0].minimized = true;
    compositor.list[2].minimized = true;
    compositor.announce();
    // Announcing the same state twice shows that an unchanged list reports nothing either.
    compositor.announce();
    EXPECT_TRUE(events.empty()) << "minimizing shows nothing";
}

TEST_F(CompositorWorkspaceTest, TheFocusedWindowIsTheLastForeignOneWhileVelvaneHasTheFocus) {
    compositor.list = {wayland(1, "org.example.Editor", 10),
                       wayland(2, "org.example.Editor", kOwnProcess)};
    compositor.active = 1;
    // The callback does nothing, but this is the only call that reaches the workspace while window
    // 1 is active, before the focus moves to Velvane's own window 2.
    workspace.observeActivations([](const AppInstance&) {});
    compositor.active = 2;
    compositor.announce();
    EXPECT_EQ(workspace.focusedWindow(), 1u);
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
}

TEST_F(CompositorWorkspaceTest, TheLevelFollowsTheBackendsAvailability) {
    CompositorSystemInfo info(compositor);
    EXPECT_EQ(info.systemMajorVersion(), 14);
    // The same object is asked again after the backend goes away, so the level can't be fixed at
    // construction: it drops from 14 to 13.
    compositor.reachable = false;
    EXPECT_EQ(info.systemMajorVersion(), 13);
}

}  // namespace
}  // namespace velvane::testing
