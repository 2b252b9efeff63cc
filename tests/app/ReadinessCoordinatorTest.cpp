#include <fstream>

#include <gtest/gtest.h>

#include "Velvane/readiness/ReadinessCoordinator.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using S = ReadinessStatus;

const std::vector<std::string> kIconsQuery = {"/usr/bin/xfconf-query", "-c", "xfce4-desktop", "-p",
                                              "/desktop-icons/style"};

class ReadinessCoordinatorTest : public ::testing::Test {
  protected:
    ReadinessCoordinatorTest() {
        QObject::connect(&coordinator, &ReadinessCoordinator::stateChanged,
                         [this] { ++notifications; });
    }

    void putOnDesktop(const std::string& name) {
        std::ofstream(desktopFolder.path() / name) << "x";
    }

    void storePreferences(const std::function<void(Preferences&)>& change) {
        Preferences preferences = store.load();
        change(preferences);
        store.save(preferences);
    }

    std::vector<std::string> targetIDs() {
        std::vector<std::string> ids;
        for (const TargetApp& app : store.load().targetApps) {
            ids.push_back(app.bundleID + "/" + app.displayName);
        }
        return ids;
    }

    testing::InMemoryDefaultsDatabase defaults;
    testing::InMemoryDefaultsDatabase desktopState;
    PreferencesStore store{defaults};
    testing::FakeWorkspace workspace;
    testing::RecordingProcessRunner processes;
    testing::TemporaryDirectory desktopFolder;
    ReadinessCoordinator coordinator{
        store, workspace,
        DesktopContext{processes, DesktopEnvironment::xfce, desktopState, desktopFolder.path()}};
    int notifications = 0;
};

TEST_F(ReadinessCoordinatorTest, BeforeAnyRefreshEverythingIsUnknown) {
    EXPECT_EQ(coordinator.state(), ReadinessState{});
    EXPECT_TRUE(processes.calls().empty()) << "construction computes nothing";
}

TEST_F(ReadinessCoordinatorTest, RefreshGathersEverySourceInOrder) {
    storePreferences([](Preferences& p) {
        p.targetApps = {{"visible", "V"}, {"hidden", "H"}, {"gone", "G"}, {"also", "A"}};
    });
    workspace.launch({.bundleID = "visible", .processID = 1});
    workspace.launch({.bundleID = "hidden", .isHidden = true, .processID = 2});
    workspace.launch({.bundleID = "also", .processID = 3});
    putOnDesktop("report.pdf");
    putOnDesktop(".hidden");
    std::vector<std::string> order;
    coordinator.cameraReadinessProvider = [&] {
        order.push_back("camera");
        return ReadinessVerdict{true, false};
    };
    coordinator.micReadinessProvider = [&] {
        order.push_back("microphone");
        return ReadinessVerdict{true, true};
    };
    coordinator.isPrivacyModeActive = [&] {
        order.push_back("privacy");
        return true;
    };

    coordinator.refresh();

    EXPECT_EQ(order, (std::vector<std::string>{"camera", "microphone", "privacy"}));
    const ReadinessState& state = coordinator.state();
    EXPECT_EQ(state.privateApps, S::danger);
    EXPECT_EQ(state.desktopFileCount, 1);
    EXPECT_EQ(state.desktop, S::warning);
    EXPECT_EQ(state.notifications, S::warning);
    EXPECT_EQ(state.camera, S::danger);
    EXPECT_EQ(state.microphone, S::ok);
    EXPECT_TRUE(state.privacyModeActive);
    EXPECT_EQ(state.score, 35 + 15 + 20 + 10);
    EXPECT_EQ(processes.calls(), (std::vector<std::vector<std::string>>{kIconsQuery}));
}

TEST_F(ReadinessCoordinatorTest, WithoutDesktopCheckingTheCountIsZeroButHiddenIconsStillShow) {
    storePreferences([](Preferences& p) { p.checkDesktopFiles = false; });
    putOnDesktop("a");
    putOnDesktop("b");
    processes.answer(kIconsQuery, "0\n");

    coordinator.refresh();

    EXPECT_EQ(coordinator.state().desktopFileCount, 0);
    EXPECT_TRUE(coordinator.state().desktopHidden);
    EXPECT_EQ(coordinator.state().desktop, S::ok);
    EXPECT_EQ(processes.calls().size(), 1U) << "the icons are queried either way";
}

struct NotificationCase {
    std::string name;
    bool checkNotifications;
    bool markedHandled;
    S expected;
};

class ReadinessNotificationTest : public ReadinessCoordinatorTest,
                                  public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(ReadinessNotificationTest, ProducesMayAppearOrProtectedNeverUnknown) {
    storePreferences([](Preferences& p) {
        p.checkNotifications = GetParam().checkNotifications;
        p.notificationsMarkedHandled = GetParam().markedHandled;
    });
    coordinator.refresh();
    EXPECT_EQ(coordinator.state().notifications, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadinessNotificationTest,
    ::testing::Values(NotificationCase{"CheckedNotHandled", true, false, S::warning},
                      NotificationCase{"CheckedAndHandled", true, true, S::ok},
                      NotificationCase{"NotChecked", false, false, S::ok},
                      NotificationCase{"NotCheckedHandled", false, true, S::ok}),
    testing::CaseName());

TEST_F(ReadinessCoordinatorTest, ProvidersLeftAloneMeanNotEvaluatedAndPrivacyOff) {
    coordinator.refresh();
    EXPECT_EQ(coordinator.state().camera, S::unknown);
    EXPECT_EQ(coordinator.state().microphone, S::unknown);
    EXPECT_FALSE(coordinator.state().privacyModeActive);
}

TEST_F(ReadinessCoordinatorTest, EveryRefreshNotifiesEvenWhenNothingChanged) {
    coordinator.refresh();
    const ReadinessState first = coordinator.state();
    coordinator.refresh();
    EXPECT_EQ(coordinator.state(), first);
    EXPECT_EQ(notifications, 2);
}

TEST_F(ReadinessCoordinatorTest, ToggleAppendsThenRemovesAndRefreshes) {
    storePreferences([](Preferences& p) { p.targetApps = {{"a", "A"}}; });
    coordinator.toggleTargetApp({"org.signal.Signal", "Signal"});
    EXPECT_EQ(targetIDs(), (std::vector<std::string>{"a/A", "org.signal.Signal/Signal"}));
    EXPECT_EQ(notifications, 1);

    coordinator.toggleTargetApp({"org.signal.Signal", "Another name"});
    EXPECT_EQ(targetIDs(), (std::vector<std::string>{"a/A"}));
    EXPECT_EQ(notifications, 2);
}

TEST_F(ReadinessCoordinatorTest, ToggleRemovesOnlyTheFirstOfDuplicates) {
    storePreferences([](Preferences& p) { p.targetApps = {{"a", "1"}, {"b", "B"}, {"a", "2"}}; });
    coordinator.toggleTargetApp({"a", "whatever"});
    EXPECT_EQ(targetIDs(), (std::vector<std::string>{"b/B", "a/2"}));
}

TEST_F(ReadinessCoordinatorTest, ToggleComparesIdentifiersExactly) {
    storePreferences([](Preferences& p) { p.targetApps = {{"Signal", "S"}}; });
    coordinator.toggleTargetApp({"signal", "s"});
    EXPECT_EQ(targetIDs(), (std::vector<std::string>{"Signal/S", "signal/s"}));
}

}  // namespace
}  // namespace velvane
