#include <QCoreApplication>
#include <QThreadPool>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Velvane/panel/OnboardingViewModel.h"
#include "core/LocKey.h"
#include "platform/SettingsAddresses.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/FixedSystemInfo.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingCamera.h"
#include "tests/support/fakes/RecordingMicrophone.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

// The system's answers about access, in the order both device enumerations share.
enum class Access { notDetermined, restricted, denied, authorized, other };

CameraAuthorizationStatus cameraAccess(Access access) {
    return static_cast<CameraAuthorizationStatus>(access);
}
AudioAuthorizationStatus microphoneAccess(Access access) {
    return static_cast<AudioAuthorizationStatus>(access);
}

class RecordingSettingsLinks : public SettingsLinks {
  public:
    void open(std::string_view address) override { opened.emplace_back(address); }
    std::vector<std::string> opened;
};

// How many times the model said it changed.
class Changes {
  public:
    explicit Changes(OnboardingViewModel& vm) {
        QObject::connect(&vm, &OnboardingViewModel::changed, &receiver_, [this] { ++count_; });
    }
    int count() const { return count_; }

  private:
    QObject receiver_;
    int count_ = 0;
};

// The Desktop listing runs on the global pool; its answer comes back through the event loop.
void finishBackgroundListing() {
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
}

// A wizard over recording devices and a MATE desktop whose Desktop folder holds two visible
// entries and a hidden one.
class OnboardingViewModelTest : public ::testing::Test {
  protected:
    OnboardingViewModelTest() {
        fs::create_directories(desktopFolder());
        std::ofstream(desktopFolder() / "notes.txt") << "x";
        fs::create_directories(desktopFolder() / "Projects");
        std::ofstream(desktopFolder() / ".hidden") << "x";
        processes.answer({"/usr/bin/gsettings", "get", "org.mate.background", "show-desktop-icons"},
                         "true\n");
    }

    fs::path desktopFolder() const { return home.path() / "Desktop"; }

    std::unique_ptr<OnboardingViewModel> makeModel(OnboardingStep startAt,
                                                   const QString& lang = QStringLiteral("en")) {
        return std::make_unique<OnboardingViewModel>(
            OnboardingServices{
                .camera = camera,
                .microphone = microphone,
                .desktop = {processes, DesktopEnvironment::mate, desktopState, desktopFolder()},
                .compatibility = {system, workspace, [this] { return cameraPresent; },
                                  [this] { return microphonePresent; }},
                .settingsLinks = settingsLinks,
                .mainQueue = mainQueue,
            },
            lang, startAt);
    }

    Log log;
    testing::RecordingCamera camera{log};
    testing::RecordingMicrophone microphone{log};
    testing::TemporaryDirectory home;
    testing::RecordingProcessRunner processes;
    testing::InMemoryDefaultsDatabase desktopState;
    testing::FixedSystemInfo system{14};
    testing::FakeWorkspace workspace;
    bool cameraPresent = true;
    bool microphonePresent = false;
    RecordingSettingsLinks settingsLinks;
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
};

// ---- Requesting the current permission

struct PermissionCase {
    std::string name;
    PermissionKind kind;
    Access before;
    // The user's answer to the prompt, when one is shown.
    std::optional<Access> answer;
    PermissionStatus expected;
    Log calls;
};

class PermissionTest : public OnboardingViewModelTest,
                       public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionTest, SetsTheStatusOnALaterTurnAndRunsTheDevicesAsTheKindSays) {
    const PermissionCase& c = GetParam();
    camera.setAuthorization(cameraAccess(c.before));
    microphone.setAuthorization(microphoneAccess(c.before));
    auto vm = makeModel(OnboardingStep::permission(c.kind));

    vm->requestCurrentPermission();
    if (c.answer) {
        EXPECT_EQ(vm->status(c.kind), PermissionStatus::notRequested);
        camera.answer(cameraAccess(*c.answer));
        microphone.answer(microphoneAccess(*c.answer));
    }
    EXPECT_EQ(vm->status(c.kind), PermissionStatus::notRequested);
    EXPECT_FALSE(vm->permissionGranted() || vm->permissionDenied());

    mainQueue.runDue();
    EXPECT_EQ(vm->status(c.kind), c.expected);
    EXPECT_EQ(vm->permissionGranted(), c.expected == PermissionStatus::granted);
    EXPECT_EQ(vm->permissionDenied(), c.expected == PermissionStatus::denied);
    EXPECT_EQ(log, c.calls);
    EXPECT_EQ(vm->statuses().size(), 1U);
}

using enum Access;
constexpr auto kMicrophone = PermissionKind::microphone;
constexpr auto kCamera = PermissionKind::camera;
constexpr auto kGranted = PermissionStatus::granted;
constexpr auto kDenied = PermissionStatus::denied;
const Log kMicAsked{"microphone.requestPermission", "microphone.start"};
const Log kMicStarted{"microphone.start"};
const Log kCamAsked{"camera.requestPermission"};
const Log kCamAskedStarted{"camera.requestPermission", "camera.start(default)"};
const Log kCamStarted{"camera.start(default)"};

INSTANTIATE_TEST_SUITE_P(
    Onboarding, PermissionTest,
    ::testing::Values(
        PermissionCase{"MicAskedAllowed", kMicrophone, notDetermined, authorized, kGranted,
                       kMicAsked},
        PermissionCase{"MicAskedRefused", kMicrophone, notDetermined, denied, kDenied, kMicAsked},
        PermissionCase{"MicAuthorized", kMicrophone, authorized, {}, kGranted, kMicStarted},
        PermissionCase{"MicDenied", kMicrophone, denied, {}, kDenied, kMicStarted},
        PermissionCase{"MicRestricted", kMicrophone, restricted, {}, kDenied, kMicStarted},
        PermissionCase{"MicOther", kMicrophone, other, {}, kGranted, kMicStarted},
        PermissionCase{"CamAskedAllowed", kCamera, notDetermined, authorized, kGranted,
                       kCamAskedStarted},
        PermissionCase{"CamAskedRefused", kCamera, notDetermined, denied, kDenied, kCamAsked},
        PermissionCase{"CamAuthorized", kCamera, authorized, {}, kGranted, kCamStarted},
        PermissionCase{"CamDenied", kCamera, denied, {}, kDenied, {}},
        PermissionCase{"CamRestricted", kCamera, restricted, {}, kDenied, {}},
        PermissionCase{"CamOther", kCamera, other, {}, kDenied, {}}),
    testing::CaseName());

struct DesktopCase {
    std::string name;
    bool folderExists;
    int expectedCount;
};

class DesktopPermissionTest : public OnboardingViewModelTest,
                              public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopPermissionTest, CountsTheDesktopAndIsGrantedWhateverItHolds) {
    if (!GetParam().folderExists) {
        fs::remove_all(desktopFolder());
    }
    auto vm = makeModel(OnboardingStep::permission(PermissionKind::desktop));
    vm->requestCurrentPermission();
    finishBackgroundListing();
    EXPECT_EQ(vm->status(PermissionKind::desktop), PermissionStatus::notRequested);

    mainQueue.runDue();
    EXPECT_EQ(vm->status(PermissionKind::desktop), PermissionStatus::granted);
    EXPECT_EQ(vm->desktopFileCount(), GetParam().expectedCount);
    EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(Onboarding, DesktopPermissionTest,
                         ::testing::Values(DesktopCase{"TwoVisibleEntries", true, 2},
                                           DesktopCase{"NoDesktopFolder", false, 0}),
                         testing::CaseName());

TEST_F(OnboardingViewModelTest, AStepThatAsksForNothingRequestsNothing) {
    for (const OnboardingStep step :
         {OnboardingStep::welcome(), OnboardingStep::compatibility(), OnboardingStep::summary()}) {
        auto vm = makeModel(step);
        vm->requestCurrentPermission();
        finishBackgroundListing();
        mainQueue.runDue();
        EXPECT_TRUE(vm->statuses().empty());
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(mainQueue.pendingCount(), 0U);
    }
}

struct GoneCase {
    std::string name;
    PermissionKind kind;
    Access before;
};

class GoneModelTest : public OnboardingViewModelTest,
                      public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneModelTest, AnAnswerAfterTheModelIsGoneDoesNothing) {
    camera.setAuthorization(cameraAccess(GetParam().before));
    microphone.setAuthorization(microphoneAccess(GetParam().before));
    auto vm = makeModel(OnboardingStep::permission(GetParam().kind));
    vm->requestCurrentPermission();
    log.clear();
    vm.reset();

    camera.answer(CameraAuthorizationStatus::authorized);
    microphone.answer(AudioAuthorizationStatus::authorized);
    finishBackgroundListing();
    mainQueue.runDue();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mainQueue.pendingCount(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Onboarding, GoneModelTest,
                         ::testing::Values(GoneCase{"DesktopListing", PermissionKind::desktop,
                                                    authorized},
                                           GoneCase{"MicPrompt", kMicrophone, notDetermined},
                                           GoneCase{"MicDecided", kMicrophone, authorized},
                                           GoneCase{"CamPrompt", kCamera, notDetermined},
                                           GoneCase{"CamDecided", kCamera, authorized}),
                         testing::CaseName());

TEST_F(OnboardingViewModelTest, ANewRequestForTheSameKindReplacesItsEntryAndKeepsTheOthers) {
    camera.setAuthorization(CameraAuthorizationStatus::denied);
    auto vm = makeModel(OnboardingStep::permission(PermissionKind::microphone));
    vm->requestCurrentPermission();
    mainQueue.runDue();
    vm->advance();
    vm->requestCurrentPermission();
    mainQueue.runDue();
    ASSERT_EQ(vm->status(kCamera), kDenied);

    camera.setAuthorization(CameraAuthorizationStatus::authorized);
    vm->requestCurrentPermission();
    mainQueue.runDue();
    const std::map<PermissionKind, PermissionStatus> expected{{kMicrophone, kGranted},
                                                              {kCamera, kGranted}};
    EXPECT_EQ(vm->statuses(), expected);
}

// ---- Compatibility

TEST_F(OnboardingViewModelTest, TheProbeRunsTheFirstTimeTheStepAppearsOnly) {
    workspace.setInstalled({{.bundleID = "teams-for-linux"}, {.bundleID = "Zoom"}});
    auto vm = makeModel(OnboardingStep::compatibility());
    EXPECT_FALSE(vm->compatibilityKnown());
    EXPECT_FALSE(vm->osSupported() || vm->hasCamera() || vm->hasMicrophone());
    EXPECT_TRUE(vm->videoAppNames().isEmpty());

    Changes changes(*vm);
    vm->compatibilityAppeared();
    EXPECT_EQ(changes.count(), 1);
    const CompatibilityResult first{.osSupported = true,
                                    .hasCamera = true,
                                    .hasMicrophone = false,
                                    .videoAppNames = {"Zoom", "Teams"}};
    EXPECT_EQ(vm->compatibility(), first);
    EXPECT_TRUE(vm->compatibilityKnown());
    EXPECT_EQ(vm->videoAppNames(), (QStringList{QStringLiteral("Zoom"), QStringLiteral("Teams")}));

    system.setLevel(13);
    microphonePresent = true;
    vm->compatibilityAppeared();
    EXPECT_EQ(vm->compatibility(), first);
    EXPECT_EQ(changes.count(), 1);
}

// ---- The flow and what the views read

struct StepCase {
    std::string name;
    OnboardingStep startAt;
    QString step;
    QString kind;
    int index;
};

class StepTest : public OnboardingViewModelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, NamesTheStepItsKindAndItsPosition) {
    auto vm = makeModel(GetParam().startAt);
    EXPECT_EQ(vm->stepName(), GetParam().step);
    EXPECT_EQ(vm->permissionKindName(), GetParam().kind);
    EXPECT_EQ(vm->progressIndex(), GetParam().index);
    EXPECT_EQ(vm->progressTotal(), 6);
}

const QString kDesktopName = QStringLiteral("desktop");

INSTANTIATE_TEST_SUITE_P(
    Onboarding, StepTest,
    ::testing::Values(StepCase{"Welcome", OnboardingStep::welcome(), "welcome", kDesktopName, 0},
                      StepCase{"Compatibility", OnboardingStep::compatibility(), "compatibility",
                               kDesktopName, 1},
                      StepCase{"Desktop", OnboardingStep::permission(PermissionKind::desktop),
                               "permission", kDesktopName, 2},
                      StepCase{"Microphone", OnboardingStep::permission(kMicrophone), "permission",
                               "microphone", 3},
                      StepCase{"Camera", OnboardingStep::permission(kCamera), "permission",
                               "camera", 4},
                      StepCase{"Summary", OnboardingStep::summary(), "summary", kDesktopName, 5}),
    testing::CaseName());

TEST_F(OnboardingViewModelTest, AdvancingWalksTheStepsOnceAndStopsAtTheSummary) {
    auto vm = makeModel(OnboardingStep::welcome());
    Changes changes(*vm);
    std::vector<int> positions;
    for (int press = 0; press < 6; ++press) {
        vm->advance();
        positions.push_back(vm->progressIndex());
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 5}));
    EXPECT_EQ(vm->flow().step, OnboardingStep::summary());
    EXPECT_GE(changes.count(), 5);
}

TEST_F(OnboardingViewModelTest, RelaysTheCamerasStatusAndTheMicrophonesLevel) {
    auto vm = makeModel(OnboardingStep::permission(kCamera));
    Changes changes(*vm);
    camera.setStatus(CameraStatus::available);
    EXPECT_EQ(changes.count(), 1);
    microphone.setLevel(0.4);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_DOUBLE_EQ(vm->micLevel(), 0.4);

    vm.reset();
    camera.setStatus(CameraStatus::unavailable);
    microphone.setLevel(0);
}

TEST_F(OnboardingViewModelTest, PassesOnTheCamerasSessionAndTheBundledPictures) {
    QObject session;
    camera.setSession(&session);
    auto vm = makeModel(OnboardingStep::welcome());
    EXPECT_EQ(vm->cameraSession(), &session);
    EXPECT_EQ(vm->wallpaper(), QUrl(QStringLiteral("qrc:/velvane/wallpaper.jpg")));
    EXPECT_EQ(vm->brandImage(), QUrl(QStringLiteral("image://velvanebrand/logo")));
}

struct LanguageCase {
    std::string name;
    QString lang;
    bool rightToLeft;
};

class LanguageTest : public OnboardingViewModelTest,
                     public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, SpeaksItsLanguageInItsDirection) {
    auto vm = makeModel(OnboardingStep::welcome(), GetParam().lang);
    const std::string_view expected =
        Localizer().string(LocKey::wizWelcomeCTA, GetParam().lang.toStdString());
    EXPECT_EQ(vm->text(QStringLiteral("wizWelcomeCTA")).toStdString(), expected);
    EXPECT_EQ(vm->text(QStringLiteral("noSuchKey")), QStringLiteral("noSuchKey"));
    EXPECT_EQ(vm->rightToLeft(), GetParam().rightToLeft);
    EXPECT_EQ(vm->lang(), GetParam().lang);
}

INSTANTIATE_TEST_SUITE_P(Onboarding, LanguageTest,
                         ::testing::Values(LanguageCase{"English", "en", false},
                                           LanguageCase{"Arabic", "ar", true},
                                           LanguageCase{"German", "de", false}),
                         testing::CaseName());

TEST_F(OnboardingViewModelTest, TheSettingsButtonOpensPrivacyAndTheSummaryFinishes) {
    auto vm = makeModel(OnboardingStep::summary());
    vm->finish();
    int finishes = 0;
    vm->onFinish = [&finishes] { ++finishes; };
    vm->finish();
    vm->openPrivacySettings();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(settingsLinks.opened, Log{SettingsAddresses::privacyAndSecurity});
}

}  // namespace
}  // namespace velvane
