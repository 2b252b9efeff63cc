#include <memory>

#include <gtest/gtest.h>

#include "Velvane/shell/OnboardingWindowController.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/FixedSystemInfo.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/NoSettingsLinks.h"
#include "tests/support/fakes/RecordingCamera.h"
#include "tests/support/fakes/RecordingMicrophone.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/RecordingWizardWindow.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"

namespace velvane {
namespace {

using Log = std::vector<std::string>;

// A controller over a wizard that starts at the camera step, with recording devices and
// windows.
class OnboardingWindowControllerTest : public ::testing::Test {
  protected:
    OnboardingWindowController& controller() { return controller_; }
    OnboardingViewModel& vm() { return controller_.viewModel(); }
    testing::RecordingWizardWindow& window() { return *windows.at(0); }

    // Asks for the camera and moves on to the summary, so that both the step and a status
    // have changed since the wizard began.
    void grantCameraAndMoveOn() {
        vm().requestCurrentPermission();
        mainQueue.runDue();
        vm().advance();
        log.clear();
    }

    Log log;
    testing::RecordingCamera camera{log};
    testing::RecordingMicrophone microphone{log};
    testing::RecordingProcessRunner processes;
    testing::InMemoryDefaultsDatabase desktopState;
    testing::FixedSystemInfo system{14};
    testing::FakeWorkspace workspace;
    testing::NoSettingsLinks settingsLinks;
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    std::vector<testing::RecordingWizardWindow*> windows;
    std::vector<OnboardingViewModel*> windowModels;

  private:
    OnboardingWindowController controller_{
        std::make_unique<OnboardingViewModel>(
            OnboardingServices{
                .camera = camera,
                .microphone = microphone,
                .desktop = {processes, DesktopEnvironment::mate, desktopState,
                            "/nonexistent/Desktop"},
                .compatibility = {system, workspace, {}, {}},
                .settingsLinks = settingsLinks,
                .mainQueue = mainQueue,
            },
            QStringLiteral("en"), OnboardingStep::permission(PermissionKind::camera)),
        [this](OnboardingViewModel& model) -> std::unique_ptr<WizardWindow> {
            auto made = std::make_unique<testing::RecordingWizardWindow>(log);
            windows.push_back(made.get());
            windowModels.push_back(&model);
            return made;
        },
        store};
};

TEST_F(OnboardingWindowControllerTest, TheFirstShowMakesOneWindowOverTheModelAndPresentsIt) {
    EXPECT_EQ(controller().window(), nullptr);
    controller().show();
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(windowModels, std::vector<OnboardingViewModel*>{&vm()});
    EXPECT_EQ(controller().window(), windows[0]);
    EXPECT_TRUE(window().isShown());
    EXPECT_EQ(log, Log{"wizard.present"});
}

TEST_F(OnboardingWindowControllerTest, ASecondShowPresentsTheSameWindowAtTheSameStep) {
    controller().show();
    grantCameraAndMoveOn();
    controller().show();
    EXPECT_EQ(windows.size(), 1U);
    EXPECT_EQ(log, Log{"wizard.present"});
    EXPECT_EQ(vm().flow().step, OnboardingStep::summary());
}

struct CloseCase {
    std::string name;
    bool byTheUser;
    Log calls;
};

class CloseTest : public OnboardingWindowControllerTest,
                  public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, StopsTheCameraAndTheMicrophoneAndKeepsTheWizardForTheNextShow) {
    controller().show();
    grantCameraAndMoveOn();
    camera.setStatus(CameraStatus::available);
    if (GetParam().byTheUser) {
        window().userCloses();
    } else {
        controller().window()->close();
    }
    EXPECT_EQ(log, GetParam().calls);
    EXPECT_EQ(camera.status(), CameraStatus::unavailable);
    EXPECT_FALSE(window().isShown());

    log.clear();
    controller().show();
    EXPECT_EQ(windows.size(), 1U);
    EXPECT_EQ(log, Log{"wizard.present"});
    EXPECT_EQ(vm().flow().step, OnboardingStep::summary());
    EXPECT_EQ(vm().status(PermissionKind::camera), PermissionStatus::granted);
}

INSTANTIATE_TEST_SUITE_P(
    Onboarding, CloseTest,
    ::testing::Values(CloseCase{"ByTheCloseButton", true, {"camera.stop", "microphone.stop"}},
                      CloseCase{
                          "ByClose", false, {"wizard.close", "camera.stop", "microphone.stop"}}),
    testing::CaseName());

// The wizard's last step finishes onboarding: it is stored before anyone hears of it, and the
// window is closed, its devices stopped.
TEST_F(OnboardingWindowControllerTest, FinishingStoresOnboardingClosesTheWindowThenSaysSo) {
    controller().show();
    grantCameraAndMoveOn();
    bool storedWhenTold = false;
    int finished = 0;
    QObject::connect(&controller(), &OnboardingWindowController::onboardingFinished, [&] {
        storedWhenTold = store.load().hasOnboarded;
        ++finished;
    });

    vm().finish();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(storedWhenTold);
    EXPECT_FALSE(window().isShown());
    EXPECT_EQ(log, (Log{"wizard.close", "camera.stop", "microphone.stop"}));
}

TEST_F(OnboardingWindowControllerTest, FinishingBeforeAnyWindowStillStoresIt) {
    int finished = 0;
    QObject::connect(&controller(), &OnboardingWindowController::onboardingFinished,
                     [&] { ++finished; });
    controller().finishOnboarding();
    EXPECT_TRUE(store.load().hasOnboarded);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(windows.empty());
}

}  // namespace
}  // namespace velvane
