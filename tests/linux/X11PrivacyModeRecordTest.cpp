// Privacy mode's record across runs of the application on a real X server with openbox: a run
// that ends at the worst moment, and a record that names what it should not.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Velvane/app/AppDelegate.h"
#include "Velvane/privacy/PrivacyModeJournal.h"
#include "core/PrivacyModeRecordCodec.h"
#include "tests/linux/CrashPointWorkspace.h"
#include "tests/linux/VelvaneOverWorkspace.h"
#include "tests/linux/X11WorkspaceFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FixedSystemInfo.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingSystemLog.h"

namespace velvane::testing {
namespace {

using Windows = std::vector<std::uint32_t>;

// Velvane's delegate over the X11 workspace, with fakes for everything but the windows and a
// state database that outlives each run. The private application is "Diary".
class X11PrivacyModeRecordTest : public X11WorkspaceFixture {
  protected:
    void SetUp() override {
        X11WorkspaceFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        Preferences preferences;
        preferences.targetApps = {{"Diary", "Diary"}};
        preferences.hasOnboarded = true;
        preferences.autoDetectEnabled = false;
        store.save(preferences);
    }

    void TearDown() override {
        stopVelvane();
        X11WorkspaceFixture::TearDown();
    }

    void startVelvane() {
        crashPoint = std::make_unique<CrashPointWorkspace>(*workspace);
        velvane = std::make_unique<VelvaneOverWorkspace>(
            VelvaneOverWorkspace::Services{*crashPoint, systemInfo, defaults, desktopState, log});
        delegate = &velvane->delegate;
    }

    // The run ends without a word, as a killed process does, and the next one sees the display
    // afresh.
    void stopVelvane() {
        delegate = nullptr;
        velvane.reset();
        crashPoint.reset();
        workspace = std::make_unique<X11Workspace>();
    }

    Windows windowsOf(const std::string& bundleID, std::size_t count) {
        Windows windows;
        for (const AppInstance& instance : waitForInstances(bundleID, count)) {
            windows.push_back(static_cast<std::uint32_t>(instance.windows.front()));
        }
        return windows;
    }

    std::optional<std::string> storedRecord() const {
        return desktopState.data(PrivacyModeJournal::recordKey);
    }

    InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    InMemoryDefaultsDatabase desktopState;
    FixedSystemInfo systemInfo{14};
    RecordingSystemLog log;
    std::unique_ptr<CrashPointWorkspace> crashPoint;
    std::unique_ptr<VelvaneOverWorkspace> velvane;
    AppDelegate* delegate = nullptr;
};

struct CrashCase {
    std::string name;
    // Whether the minimize requests left before the end.
    bool requestsLeft;
};

class X11PrivacyModeCrashTest : public X11PrivacyModeRecordTest,
                                public ::testing::WithParamInterface<CrashCase> {};

// The run ends as privacy mode sends its first request: the record on disk at that moment lets
// the next start take privacy mode over, hide what is still on screen and restore all of it.
TEST_P(X11PrivacyModeCrashTest, TheRecordOnDiskAtTheFirstRequestLetsTheNextStartRestore) {
    for (const char* name : {"one", "two", "kept"}) {
        startApplication("diary", "Diary", name);
    }
    startApplication("other", "Other");
    const Windows diaries = windowsOf("Diary", 3);
    ASSERT_EQ(diaries.size(), 3u);
    const Windows shown = {diaries[0], diaries[1]};
    minimizeAsTheUser(diaries[2]);
    startVelvane();

    std::optional<std::string> onDisk;
    crashPoint->atFirstHide = [&] {
        onDisk = storedRecord().value_or("");
        crashPoint->hidesGoOut = GetParam().requestsLeft;
    };
    delegate->toggleModeFromHotkey();
    ASSERT_TRUE(onDisk.has_value()) << "no request was sent";
    if (GetParam().requestsLeft) {
        ASSERT_TRUE(waitUntil([&] { return allIconic(shown); }));
    }
    stopVelvane();
    desktopState.set(PrivacyModeJournal::recordKey, *onDisk);

    startVelvane();
    EXPECT_TRUE(delegate->isPrivacyModeActive()) << "the record on disk was: " << *onDisk;
    EXPECT_TRUE(waitUntil([&] { return allIconic(shown); }))
        << "privacy mode, taken over, has every private window off the screen";
    delegate->toggleModeFromHotkey();
    EXPECT_TRUE(waitUntil([&] { return noneIconic(shown); })) << "Restore showed them again";
    EXPECT_TRUE(probe->isIconic(diaries[2])) << "what the user had minimized stays so";
    EXPECT_FALSE(probe->isIconic(firstWindow("Other")));
}

INSTANTIATE_TEST_SUITE_P(Moments, X11PrivacyModeCrashTest,
                         ::testing::Values(CrashCase{"BeforeTheRequestsLeft", false},
                                           CrashCase{"AfterTheRequestsLeft", true}),
                         testing::CaseName());

// A record that names another application, here one whose window the user minimized, acts on
// nothing of it in the next run: Restore leaves the window minimized, and the application is
// not hidden when the user brings it forward.
TEST_F(X11PrivacyModeRecordTest, ARecordNamingAnApplicationThatIsNotPrivateLeavesItAlone) {
    startApplication("diary", "Diary");
    startApplication("other", "Other");
    const std::uint32_t diary = firstWindow("Diary");
    const AppInstance other = firstInstance("Other");
    const auto otherWindow = static_cast<std::uint32_t>(other.windows.front());
    startVelvane();
    delegate->toggleModeFromHotkey();
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(diary); }));
    minimizeAsTheUser(otherWindow);

    PrivacyModeRecord stored = PrivacyModeRecordCodec::decode(storedRecord().value()).value();
    stored.engine.targets.push_back("Other");
    stored.engine.hiddenByUs.insert("Other");
    stored.engine.previousHidden["Other"] = false;
    stored.hidden.windows["Other"] = {{otherWindow, other.processID}};
    stopVelvane();
    desktopState.set(PrivacyModeJournal::recordKey, *PrivacyModeRecordCodec::encode(stored));

    log.clear();
    startVelvane();
    ASSERT_TRUE(delegate->isPrivacyModeActive());
    EXPECT_THAT(log.lines(),
                ::testing::Contains("Velvane: el registro del modo privado nombraba aplicaciones "
                                    "que no son privadas, que se dejan fuera: Other"));

    // Brought forward by the user, then a private window, whose hiding again comes after any
    // hiding of the first.
    probe->activate(otherWindow);
    ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(otherWindow); }));
    probe->activate(diary);
    ASSERT_TRUE(waitUntil([&] { return !probe->isIconic(diary); }));
    ASSERT_TRUE(waitUntil([&] { return probe->isIconic(diary); })) << "the diary is hidden again";
    EXPECT_FALSE(probe->isIconic(otherWindow)) << "Other was hidden as if it were private";

    minimizeAsTheUser(otherWindow);
    delegate->toggleModeFromHotkey();
    EXPECT_TRUE(waitUntil([&] { return !probe->isIconic(diary); }));
    EXPECT_TRUE(probe->isIconic(otherWindow)) << "Restore showed the user's minimized window";
}

}  // namespace
}  // namespace velvane::testing
