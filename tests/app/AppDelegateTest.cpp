#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QWindow>
#include <ctime>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "Velvane/app/AppDelegate.h"
#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/panel/SettingsModel.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/FakeGlobalShortcutService.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/FixedSystemInfo.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/ManualPointerObserver.h"
#include "tests/support/fakes/NoSettingsLinks.h"
#include "tests/support/fakes/RecordingCamera.h"
#include "tests/support/fakes/RecordingMicrophone.h"
#include "tests/support/fakes/RecordingNotificationCenter.h"
#include "tests/support/fakes/RecordingPopover.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/RecordingSettingsWindow.h"
#include "tests/support/fakes/RecordingStatusItem.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/fakes/RecordingWizardWindow.h"
#include "tests/support/fakes/ScriptedLoginItems.h"
#include "tests/support/fakes/ScriptedSaveDialog.h"
#include "tests/support/fakes/ScriptedScreenWatcher.h"
#include "tests/support/fakes/ScriptedScreens.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/Unprivileged.h"

namespace velvane {
namespace {

using Log = std::vector<std::string>;
using CommandLine = testing::RecordingProcessRunner::CommandLine;
using Button = GlobalPointerObserver::Button;

const CommandLine kIconsQuery{"/usr/bin/gsettings", "get", "org.mate.background",
                              "show-desktop-icons"};
CommandLine iconsSet(const std::string& value) {
    return {"/usr/bin/gsettings", "set", "org.mate.background", "show-desktop-icons", value};
}

const QString kStatusImages = QStringLiteral(":/velvane/status");
const ScreenArea kLargeScreen{QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)};
const StatusItemEvent kLeftClick{StatusItemEvent::Kind::leftMouseUp, false};
const StatusItemEvent kRightClick{StatusItemEvent::Kind::rightMouseUp, false};
// With automatic detection on, as by default, the share monitor's timer is always pending.
constexpr std::size_t kShareMonitorTimer = 1U;
// The building of the next panel, waiting for idle time.
constexpr std::size_t kPanelPreparation = 1U;

// A window that records the keys that reach it.
class KeyWindow : public QWindow {
  public:
    std::vector<int> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

QByteArray jpegBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

QByteArray contentsOf(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The private applications "chat" (running, visible) and "notes" (running, hidden by the
// user), onboarding done, on a MATE desktop whose icons are shown, with a large screen.
class AppDelegateTest : public ::testing::Test {
  protected:
    AppDelegateTest() {
        change([](Preferences& p) {
            p.targetApps = {{"chat", "Chat"}, {"notes", "Notes"}};
            p.hasOnboarded = true;
            p.selectedCameraID = "cam-1";
        });
        workspace.launch({.bundleID = "chat", .localizedName = "Chat Pro", .processID = 10});
        workspace.launch({.bundleID = "notes", .isHidden = true, .processID = 11});
        workspace.launch({.bundleID = "editor", .processID = 12});
        processes.answer(kIconsQuery, "true\n");
        screens.setScreens({kLargeScreen});
        delegate->applicationDidFinishLaunching();
        QObject::connect(&delegate->coordinator(), &ReadinessCoordinator::stateChanged,
                         [this] { log.push_back("refresh"); });
    }

    void change(const std::function<void(Preferences&)>& edit) {
        Preferences preferences = store.load();
        edit(preferences);
        store.save(preferences);
    }

    ReadinessPanelModel& openPanel() {
        if (!popover.isShown()) {
            statusItem.click(kLeftClick);
        }
        return *popover.panel();
    }

    void privacyModeOn() {
        openPanel().hidePrivateApps();
        mainQueue.advance(1);
        log.clear();
        workspace.clearRequests();
    }

    AppServices services(StatusItem& item, const QString& imageFolder, const QString& version) {
        return AppServices{
            .workspace = workspace,
            .defaults = defaults,
            .desktop = {processes, DesktopEnvironment::mate, desktopState, "/nonexistent/Desktop"},
            .mainQueue = mainQueue,
            .clock = clock,
            .settingsLinks = settingsLinks,
            .statusItem = item,
            .popover = popover,
            .pointerObserver = pointer,
            .screens = screens,
            .saveDialog = saveDialog,
            .camera = camera,
            .microphone = microphone,
            .compatibility = {systemInfo, workspace, [] { return true; }, [] { return true; }},
            .makeWizardWindow = [this](OnboardingViewModel&) -> std::unique_ptr<WizardWindow> {
                auto window = std::make_unique<testing::RecordingWizardWindow>(log);
                wizardWindows.push_back(window.get());
                return window;
            },
            .statusImageFolder = imageFolder,
            .version = version,
            .terminate = [this] { ++terminations; },
            .notificationCenter = &notificationCenter,
            .notificationsEnabled = true,
            .screenWatcherQuery = &screenWatcher,
            .shortcuts = &shortcuts,
            .log = &systemLog,
            .makeSettingsWindow =
                [this](SettingsModel& model) {
                    settingsModels.push_back(&model);
                    auto window = std::make_unique<testing::RecordingSettingsWindow>(log);
                    settingsWindows.push_back(window.get());
                    return window;
                },
            .loginItems = &loginItems,
            .loginSession = loginSession,
        };
    }

    // The program started again on the same desktop, with the state the last run left.
    AppDelegate& restart() {
        if (popover.isShown()) {
            popover.close();
        }
        delegate.reset();
        delegate = std::make_unique<AppDelegate>(services(restartedItem, kStatusImages, "1.2.3"));
        delegate->applicationDidFinishLaunching();
        return *delegate;
    }

    // The notices posted, as "prompt", "activated", "lost" (privacy mode could not be taken
    // over) or "rehidden(<name>, <bundleID>)".
    Log posted() const {
        Log notices;
        const std::string reason =
            " " + std::string(Localizer().string(LocKey::rehiddenReason, "en"));
        for (const NotificationRequest& request : notificationCenter.requests()) {
            if (request.categoryIdentifier == Notifier::rehiddenCategory) {
                const std::string name =
                    request.body.substr(0, request.body.size() - reason.size());
                notices.push_back("rehidden(" + name + ", " + request.userInfo.at("bundleID") +
                                  ")");
            } else if (request.categoryIdentifier == Notifier::activatedCategory) {
                notices.push_back("activated");
            } else if (request.title == Localizer().string(LocKey::privacyLostTitle, "en")) {
                notices.push_back("lost");
            } else {
                notices.push_back("prompt");
            }
        }
        return notices;
    }

    int refreshes() const {
        return static_cast<int>(std::count(log.begin(), log.end(), "refresh"));
    }
    QString lastImage() const { return statusItem.images().back().name; }

    Log log;
    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    testing::InMemoryDefaultsDatabase desktopState;
    testing::FakeWorkspace workspace;
    testing::RecordingProcessRunner processes;
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    testing::NoSettingsLinks settingsLinks;
    testing::RecordingStatusItem statusItem;
    testing::RecordingPopover popover{log};
    testing::ManualPointerObserver pointer;
    testing::ScriptedScreens screens;
    testing::ScriptedSaveDialog saveDialog;
    testing::RecordingCamera camera{log};
    testing::RecordingMicrophone microphone{log};
    testing::RecordingNotificationCenter notificationCenter;
    testing::ScriptedScreenWatcher screenWatcher;
    testing::FakeGlobalShortcutService shortcuts;
    testing::RecordingSystemLog systemLog;
    testing::RecordingStatusItem restartedItem;
    testing::ScriptedLoginItems loginItems;
    // What makeSettingsWindow was given and made, in order.
    std::vector<SettingsModel*> settingsModels;
    std::vector<testing::RecordingSettingsWindow*> settingsWindows;
    testing::FixedSystemInfo systemInfo{14};
    // Every wizard window made, in order; each lives as long as its controller.
    std::vector<testing::RecordingWizardWindow*> wizardWindows;
    int terminations = 0;
    // The boot and login session of the run.
    std::string loginSession = "boot-1/2";
    std::unique_ptr<AppDelegate> delegate =
        std::make_unique<AppDelegate>(services(statusItem, kStatusImages, "1.2.3"));
};

// ---- Launch

TEST_F(AppDelegateTest, LaunchPutsTheOpenIconInTheTrayAndShowsNothing) {
    EXPECT_TRUE(statusItem.isCreated());
    EXPECT_TRUE(pointer.isStarted());
    ASSERT_EQ(statusItem.images().size(), 1U);
    EXPECT_EQ(lastImage(), "open");
    EXPECT_FALSE(statusItem.images().back().icon.isNull());
    EXPECT_TRUE(statusItem.images().back().icon.isMask());
    EXPECT_FALSE(popover.isShown());
    EXPECT_TRUE(processes.calls().empty()) << "nothing is refreshed at launch";
    EXPECT_EQ(delegate->coordinator().state(), ReadinessState{});
    EXPECT_EQ(mainQueue.pendingCount(), kShareMonitorTimer + kPanelPreparation);
    EXPECT_EQ(popover.panel(), nullptr) << "no panel before idle time";
}

TEST_F(AppDelegateTest, WithoutTheImagesTheEyeSymbolsStandIn) {
    testing::RecordingStatusItem item;
    AppDelegate withoutImages(services(item, QStringLiteral("/nonexistent/images"), "1.2.3"));
    withoutImages.applicationDidFinishLaunching();
    EXPECT_EQ(item.images().back().name, "eye");

    item.click(kLeftClick);
    popover.panel()->hidePrivateApps();
    EXPECT_EQ(item.images().back().name, "eye.slash");
}

// ---- Privacy mode through the panel

struct PanelActionCase {
    std::string name;
    bool privacyModeBefore;
    std::function<void(ReadinessPanelModel&)> action;
    bool privacyModeAfter;
    Log workspaceRequests;
};

class PanelActionTest : public AppDelegateTest,
                        public ::testing::WithParamInterface<PanelActionCase> {};

TEST_P(PanelActionTest, SwitchesPrivacyModeAsTheActionSays) {
    const PanelActionCase& c = GetParam();
    if (c.privacyModeBefore) {
        privacyModeOn();
    }
    const std::size_t imagesBefore = statusItem.images().size();

    c.action(openPanel());
    mainQueue.advance(1);

    EXPECT_EQ(delegate->isPrivacyModeActive(), c.privacyModeAfter);
    EXPECT_EQ(workspace.requests(), c.workspaceRequests);
    if (c.privacyModeBefore != c.privacyModeAfter) {
        EXPECT_GT(statusItem.images().size(), imagesBefore);
    }
    EXPECT_EQ(lastImage(), c.privacyModeAfter ? "close" : "open");
    EXPECT_EQ(delegate->coordinator().state().privacyModeActive, c.privacyModeAfter);
}

const Log kHideChat{"hide(chat:10)"};
const Log kShowChat{"restore(1001)"};

INSTANTIATE_TEST_SUITE_P(
    AppDelegate, PanelActionTest,
    ::testing::Values(
        PanelActionCase{"FixEverythingTurnsItOn", false,
                        [](ReadinessPanelModel& p) { p.fixEverything(); }, true, kHideChat},
        PanelActionCase{"FixEverythingLeavesItOn",
                        true,
                        [](ReadinessPanelModel& p) { p.fixEverything(); },
                        true,
                        {}},
        PanelActionCase{"HidePrivateAppsTurnsItOn", false,
                        [](ReadinessPanelModel& p) { p.hidePrivateApps(); }, true, kHideChat},
        PanelActionCase{"HidePrivateAppsLeavesItOn",
                        true,
                        [](ReadinessPanelModel& p) { p.hidePrivateApps(); },
                        true,
                        {}},
        PanelActionCase{"RestoreShowsWhatItHid", true, [](ReadinessPanelModel& p) { p.restore(); },
                        false, kShowChat},
        PanelActionCase{"RestoreWhileOffShowsNothing",
                        false,
                        [](ReadinessPanelModel& p) { p.restore(); },
                        false,
                        {}},
        PanelActionCase{"ToggleDesktopLeavesItOn",
                        true,
                        [](ReadinessPanelModel& p) { p.toggleDesktop(); },
                        true,
                        {}},
        PanelActionCase{"SelectCameraLeavesItOn",
                        true,
                        [](ReadinessPanelModel& p) { p.selectCamera(QStringLiteral("cam-2")); },
                        true,
                        {}},
        PanelActionCase{
            "TakePhotoLeavesItOn", true, [](ReadinessPanelModel& p) { p.takePhoto(); }, true, {}},
        PanelActionCase{
            "CopyPhotoLeavesItOn", true, [](ReadinessPanelModel& p) { p.copyPhoto(); }, true, {}},
        PanelActionCase{
            "SavePhotoLeavesItOn", true, [](ReadinessPanelModel& p) { p.savePhoto(); }, true, {}},
        PanelActionCase{"OpenSettingsLeavesItOn",
                        true,
                        [](ReadinessPanelModel& p) { p.openSettings(); },
                        true,
                        {}},
        PanelActionCase{
            "QuitLeavesItOn", true, [](ReadinessPanelModel& p) { p.quit(); }, true, {}}),
    testing::CaseName());

TEST_F(AppDelegateTest, FixEverythingRefreshesAtOnceAndAgainAfterFourTenths) {
    ReadinessPanelModel& panel = openPanel();
    log.clear();

    panel.fixEverything();
    EXPECT_EQ(refreshes(), 1);
    EXPECT_TRUE(delegate->coordinator().state().privacyModeActive);
    mainQueue.advance(0.39);
    EXPECT_EQ(refreshes(), 1);
    mainQueue.advance(0.01);
    EXPECT_EQ(refreshes(), 2);
    mainQueue.advance(5);
    EXPECT_EQ(refreshes(), 2);
}

TEST_F(AppDelegateTest, FixEverythingHidesTheIconsAndPromptsWhileNotificationsMayAppear) {
    openPanel().fixEverything();
    EXPECT_NE(std::find(processes.calls().begin(), processes.calls().end(), iconsSet("false")),
              processes.calls().end());
    EXPECT_EQ(posted(), Log{"prompt"});

    change([](Preferences& p) { p.notificationsMarkedHandled = true; });
    openPanel().fixEverything();
    EXPECT_EQ(posted(), Log{"prompt"}) << "handled notifications need no reminder";
}

TEST_F(AppDelegateTest, RestoreShowsTheDesktopIconsEvenWithPrivacyModeOff) {
    processes.answer(kIconsQuery, "false\n");
    ReadinessPanelModel& panel = openPanel();
    processes.clearCalls();

    panel.restore();

    EXPECT_FALSE(delegate->isPrivacyModeActive());
    ASSERT_GE(processes.calls().size(), 2U);
    EXPECT_EQ(processes.calls()[0], kIconsQuery);
    EXPECT_EQ(processes.calls()[1], iconsSet("true"));
}

TEST_F(AppDelegateTest, ToggleDesktopFlipsTheIconsAndRefreshesOnce) {
    ReadinessPanelModel& panel = openPanel();
    processes.clearCalls();
    log.clear();

    panel.toggleDesktop();
    mainQueue.advance(1);

    EXPECT_EQ(processes.calls()[0], kIconsQuery);
    EXPECT_EQ(processes.calls()[1], iconsSet("false"));
    EXPECT_EQ(refreshes(), 1);
    EXPECT_FALSE(delegate->isPrivacyModeActive());
}

TEST_F(AppDelegateTest, SelectingACameraStoresItAndStartsIt) {
    ReadinessPanelModel& panel = openPanel();
    log.clear();
    panel.selectCamera(QStringLiteral("cam-2"));
    EXPECT_EQ(store.load().selectedCameraID, "cam-2");
    EXPECT_EQ(log, Log{"camera.start(cam-2)"});

    panel.takePhoto();
    EXPECT_EQ(log.back(), "camera.capture");
}

TEST_F(AppDelegateTest, CallbacksDoNothingOnceTheDelegateIsGone) {
    ReadinessPanelModel& panel = openPanel();
    delegate.reset();
    workspace.clearRequests();
    panel.fixEverything();
    panel.hidePrivateApps();
    panel.savePhoto();
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    EXPECT_TRUE(workspace.requests().empty());
    EXPECT_FALSE(saveDialog.isOpen());
}

TEST_F(AppDelegateTest, DamagedPreferencesAreCopiedAsideBeforeTheFirstSaveSaysWhere) {
    ReadinessPanelModel& panel = openPanel();
    defaults.set(PreferencesStore::preferencesKey, "{\"targetApps\": [");
    systemLog.clear();

    panel.selectCamera(QStringLiteral("cam-2"));
    EXPECT_EQ(defaults.setAsideCopies(PreferencesStore::preferencesKey),
              std::vector<std::string>{"{\"targetApps\": ["});
    EXPECT_EQ(
        systemLog.lines(),
        Log{"Velvane: preferencias dañadas, copia guardada en velvane.preferences.v1.damaged-1"});
    EXPECT_EQ(store.load().selectedCameraID, "cam-2");
}

// ---- Privacy mode across runs, as the tray shows it

// What the next start takes over shows in the icon it puts in the tray; privacy mode that it
// had to drop is posted.
struct RestartCase {
    std::string name;
    bool windowsGoneMeanwhile;
    QString icon;
    Log notices;
};

class RestartIconTest : public AppDelegateTest,
                        public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartIconTest, TheIconAndTheNoticesFollowWhatTheNextStartTookOver) {
    privacyModeOn();
    if (GetParam().windowsGoneMeanwhile) {
        workspace.quit("chat");
    }
    notificationCenter.clearRequests();

    restart();
    EXPECT_EQ(restartedItem.images().back().name, GetParam().icon);
    EXPECT_EQ(posted(), GetParam().notices);
}

INSTANTIATE_TEST_SUITE_P(AppDelegate, RestartIconTest,
                         ::testing::Values(RestartCase{"TakenOver", false, "close", {}},
                                           RestartCase{"Lost", true, "open", {"lost"}}),
                         testing::CaseName());

// ---- Clicks on the status item

struct ClickCase {
    std::string name;
    std::optional<StatusItemEvent> event;
    bool opensMenu;
};

class ClickRoutingTest : public AppDelegateTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRoutingTest, RightAndControlClicksOpenTheMenuOthersThePopover) {
    statusItem.click(GetParam().event);
    EXPECT_EQ(statusItem.menus().size(), GetParam().opensMenu ? 1U : 0U);
    EXPECT_EQ(popover.isShown(), !GetParam().opensMenu);
}

INSTANTIATE_TEST_SUITE_P(
    AppDelegate, ClickRoutingTest,
    ::testing::Values(
        ClickCase{"NoEvent", std::nullopt, false}, ClickCase{"Left", kLeftClick, false},
        ClickCase{"Right", kRightClick, true},
        ClickCase{"ControlLeft", StatusItemEvent{StatusItemEvent::Kind::leftMouseUp, true}, true},
        ClickCase{"Other", StatusItemEvent{StatusItemEvent::Kind::other, false}, false},
        ClickCase{"ControlOther", StatusItemEvent{StatusItemEvent::Kind::other, true}, true}),
    testing::CaseName());

TEST_F(AppDelegateTest, OpeningRunsTheDevicesRefreshesAndShowsANewPanel) {
    log.clear();
    statusItem.click(kLeftClick);
    EXPECT_EQ(log, (Log{"camera.start(cam-1)", "microphone.start", "refresh", "popover.setContent",
                        "camera.present", "microphone.present", "popover.show", "popover.makeKey"}))
        << "a click before the panel was built ahead builds it at once";
    EXPECT_EQ(popover.contentSize(), QSize(700, 618));
    EXPECT_EQ(mainQueue.pendingCount(), kShareMonitorTimer + kPanelPreparation)
        << "one refresh only";
    ReadinessPanelModel* first = popover.panel();

    statusItem.click(kLeftClick);
    EXPECT_FALSE(popover.isShown());
    statusItem.click(kLeftClick);
    EXPECT_NE(popover.panel(), first) << "each opening builds a new panel";
}

TEST_F(AppDelegateTest, TheNextPanelIsBuiltInIdleTimeSoThatAClickOnlyShowsIt) {
    mainQueue.advance(AppDelegate::panelPreparationDelay);
    ASSERT_EQ(log, (Log{"popover.setContent"})) << "built after the launch, nothing refreshed";
    ReadinessPanelModel* prepared = popover.panel();
    ASSERT_NE(prepared, nullptr);
    change([](Preferences& p) { p.language = AppLanguage::fr; });
    log.clear();

    statusItem.click(kLeftClick);
    EXPECT_EQ(log, (Log{"camera.start(cam-1)", "microphone.start", "refresh", "camera.present",
                        "microphone.present", "popover.show", "popover.makeKey"}));
    EXPECT_EQ(popover.panel(), prepared);
    EXPECT_EQ(prepared->lang(), "fr") << "the click brings the panel up to date";
    mainQueue.advance(1);
    EXPECT_EQ(popover.panel(), prepared) << "nothing is built while the popover is shown";

    statusItem.click(kLeftClick);
    log.clear();
    mainQueue.advance(AppDelegate::panelPreparationDelay);
    EXPECT_EQ(log, (Log{"popover.setContent"})) << "the next one is built after closing";
    EXPECT_NE(popover.panel(), prepared) << "each opening shows a new panel";
    ReadinessPanelModel* next = popover.panel();
    mainQueue.advance(10);
    EXPECT_EQ(popover.panel(), next) << "one panel waits at a time";
}

TEST_F(AppDelegateTest, NoPanelIsBuiltAheadBeforeOnboarding) {
    change([](Preferences& p) { p.hasOnboarded = false; });
    testing::RecordingStatusItem item;
    AppDelegate fresh(services(item, kStatusImages, "1.2.3"));
    fresh.applicationDidFinishLaunching();
    log.clear();
    mainQueue.advance(AppDelegate::panelPreparationDelay * 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "popover.setContent"), 0);
}

TEST_F(AppDelegateTest, OpensAtThePointer) {
    screens.movePointer(QPoint(1700, 12));
    statusItem.click(kLeftClick);
    EXPECT_EQ(popover.anchor(), QPoint(1700, 12));
}

TEST_F(AppDelegateTest, WithoutThePointerOpensInTheCornerByThePanel) {
    screens.losePointer();
    statusItem.click(kLeftClick);
    EXPECT_EQ(popover.anchor(), QPoint(1919, 30)) << "the top panel's right end";

    statusItem.click(kLeftClick);
    change([](Preferences& p) { p.language = AppLanguage::ar; });
    statusItem.click(kLeftClick);
    EXPECT_EQ(popover.anchor(), QPoint(0, 30)) << "its left end, right to left";
}

TEST_F(AppDelegateTest, TheCameraRowFollowsAStatusThatComesAfterTheOpening) {
    camera.setStatus(CameraStatus::unavailable);
    statusItem.click(kLeftClick);
    EXPECT_EQ(delegate->coordinator().state().camera, ReadinessStatus::unknown);

    camera.setStatus(CameraStatus::noCameraFound);
    EXPECT_NE(delegate->coordinator().state().camera, ReadinessStatus::unknown)
        << "the cameras were listed after the opening";

    statusItem.click(kLeftClick);
    camera.setStatus(CameraStatus::available);
    EXPECT_NE(delegate->coordinator().state().camera, ReadinessStatus::ok)
        << "no refresh while the panel is closed";
}

TEST_F(AppDelegateTest, DevicesTheUserTurnedOffAreStoppedOnOpening) {
    change([](Preferences& p) {
        p.showCameraPreview = false;
        p.showMicrophoneCheck = false;
    });
    camera.setStatus(CameraStatus::available);
    log.clear();

    statusItem.click(kLeftClick);

    EXPECT_EQ(log[0], "camera.stop");
    EXPECT_EQ(log[1], "microphone.stop");
    EXPECT_EQ(camera.status(), CameraStatus::unavailable);
    EXPECT_EQ(delegate->coordinator().state().camera, ReadinessStatus::unknown);
}

TEST_F(AppDelegateTest, TheDevicesDecideTheirReadiness) {
    camera.setStatus(CameraStatus::noPermission);
    microphone.setAuthorized(false);
    statusItem.click(kLeftClick);
    EXPECT_EQ(delegate->coordinator().state().camera, ReadinessStatus::danger);
    EXPECT_EQ(delegate->coordinator().state().microphone, ReadinessStatus::danger);
}

TEST_F(AppDelegateTest, ClosingStopsTheDevicesAndDropsThePhoto) {
    statusItem.click(kLeftClick);
    camera.takePhoto(jpegBytes());
    log.clear();

    statusItem.click(kLeftClick);

    EXPECT_EQ(log, (Log{"popover.close", "camera.stop", "microphone.stop"}));
    EXPECT_FALSE(camera.capturedData());
}

TEST_F(AppDelegateTest, WithoutAButtonNothingOpens) {
    statusItem.setHasButton(false);
    statusItem.click(kLeftClick);
    EXPECT_FALSE(popover.isShown());
    EXPECT_TRUE(log.empty());
}

TEST_F(AppDelegateTest, AnotherStartOpensThePopoverOrKeepsItOpen) {
    delegate->activateFromOutside();
    EXPECT_TRUE(popover.isShown());
    delegate->activateFromOutside();
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(log.back(), "popover.makeKey");
}

struct HeightCase {
    std::string name;
    std::optional<int> visibleHeight;
    int expectedHeight;
};

class PopoverHeightTest : public AppDelegateTest,
                          public ::testing::WithParamInterface<HeightCase> {};

TEST_P(PopoverHeightTest, FollowsTheMainScreensVisibleArea) {
    const HeightCase& c = GetParam();
    if (c.visibleHeight) {
        screens.setScreens(
            {{QRect(0, 0, 1280, *c.visibleHeight + 30), QRect(0, 30, 1280, *c.visibleHeight)}});
    } else {
        screens.setScreens({});
    }
    statusItem.click(kLeftClick);
    EXPECT_EQ(popover.contentSize(), QSize(700, c.expectedHeight));
}

INSTANTIATE_TEST_SUITE_P(AppDelegate, PopoverHeightTest,
                         ::testing::Values(HeightCase{"Small", 500, 492},
                                           HeightCase{"JustBelowTheLimit", 625, 617},
                                           HeightCase{"AtTheLimit", 626, 618},
                                           HeightCase{"Large", 1050, 618},
                                           HeightCase{"NoScreen", std::nullopt, 618}),
                         testing::CaseName());

// ---- The status menu

TEST_F(AppDelegateTest, TheMenuIsBuiltAnewInTheCurrentLanguageAfterClosingThePopover) {
    statusItem.click(kLeftClick);
    log.clear();
    statusItem.click(kRightClick);
    EXPECT_EQ(log.front(), "popover.close");
    EXPECT_FALSE(popover.isShown());

    change([](Preferences& p) { p.language = AppLanguage::fr; });
    statusItem.click(kRightClick);

    const Localizer loc;
    ASSERT_EQ(statusItem.menus().size(), 2U);
    const std::vector<StatusMenuEntry>& menu = statusItem.menus().back();
    ASSERT_EQ(menu.size(), 6U);
    EXPECT_EQ(menu[0].title, "Velvane 1.2.3");
    EXPECT_FALSE(menu[0].enabled());
    EXPECT_TRUE(menu[1].isSeparator);
    EXPECT_EQ(menu[2].title.toStdString(), loc.string(LocKey::open, "fr"));
    EXPECT_EQ(menu[3].title.toStdString(), loc.string(LocKey::settings, "fr"));
    EXPECT_TRUE(menu[4].isSeparator);
    EXPECT_EQ(menu[5].title.toStdString(), loc.string(LocKey::quit, "fr"));
    EXPECT_TRUE(menu[2].enabled() && menu[3].enabled() && menu[5].enabled());
    EXPECT_EQ(statusItem.menus().front()[2].title, "Open");
}

TEST_F(AppDelegateTest, WithoutAVersionTheHeaderShowsAQuestionMark) {
    testing::RecordingStatusItem item;
    AppDelegate unversioned(services(item, kStatusImages, QString()));
    unversioned.applicationDidFinishLaunching();
    item.click(kRightClick);
    EXPECT_EQ(item.menus().back()[0].title, "Velvane ?");
}

// ---- Automatic detection, the shortcut and the notices' answers

TEST_F(AppDelegateTest, AShareTheUndoOfItsNoticeAndTheShortcutReachPrivacyModeAndTheIcon) {
    screenWatcher.setPresent(true);
    mainQueue.advance(ShareMonitor::interval);
    EXPECT_TRUE(delegate->isPrivacyModeActive());
    EXPECT_EQ(lastImage(), "close");
    EXPECT_EQ(posted(), Log{"activated"});

    notificationCenter.respond({Notifier::undoAction, notificationCenter.requests().back()});
    EXPECT_FALSE(delegate->isPrivacyModeActive());
    EXPECT_EQ(lastImage(), "open");

    shortcuts.release(HotkeyManager::shortcutName);
    EXPECT_TRUE(delegate->isPrivacyModeActive());
    EXPECT_EQ(lastImage(), "close");
}

TEST_F(AppDelegateTest, AReHiddenAppIsPostedByNameAndRevealInItsNoticeShowsIt) {
    privacyModeOn();
    workspace.activate("chat", 10);
    mainQueue.advance(1);
    ASSERT_EQ(posted(), Log{"rehidden(Chat Pro, chat)"});
    workspace.clearRequests();

    notificationCenter.respond({Notifier::revealAction, notificationCenter.requests().back()});
    EXPECT_EQ(workspace.requests(), Log{"restore(1001)"});
    EXPECT_TRUE(delegate->isPrivacyModeActive());
    EXPECT_EQ(lastImage(), "close");
}

// The notice of a share detected while the windows are out of reach says that privacy mode
// could not hide them, with Undo; the private-apps row is not ready meanwhile.
TEST_F(AppDelegateTest, AShareWhileTheWindowsAreOutOfReachIsPostedAndMarksThePrivateAppsRow) {
    workspace.setReachable(false);
    screenWatcher.setPresent(true);
    mainQueue.advance(ShareMonitor::interval);
    ASSERT_EQ(notificationCenter.requests().size(), 1U);
    const NotificationRequest& notice = notificationCenter.requests().front();
    EXPECT_EQ(notice.title, "Privacy mode can't hide your apps");
    EXPECT_EQ(notice.body,
              "Velvane can't reach your windows right now. Close private apps before you share.");
    EXPECT_EQ(notice.categoryIdentifier, Notifier::activatedCategory) << "with its Undo";
    EXPECT_EQ(lastImage(), "close");
    EXPECT_TRUE(delegate->coordinator().state().privateWindowsUnreachable);
    EXPECT_EQ(delegate->coordinator().state().privateApps, ReadinessStatus::danger);
}

TEST_F(AppDelegateTest, WithoutNotificationsTheLaunchSaysSoOnceAndAllElseWorks) {
    AppServices withoutNotifications = services(restartedItem, kStatusImages, "1.2.3");
    withoutNotifications.notificationsEnabled = false;
    delegate.reset();
    systemLog.clear();
    delegate = std::make_unique<AppDelegate>(withoutNotifications);
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(systemLog.lines(), Log{"Velvane: notificaciones desactivadas (sin bundle)"});

    screenWatcher.setPresent(true);
    mainQueue.advance(ShareMonitor::interval);
    EXPECT_TRUE(delegate->isPrivacyModeActive());
    EXPECT_TRUE(posted().empty());
}

TEST_F(AppDelegateTest, TheMenusOpenEntryOpensThePopoverAndQuitLeavesEverythingHidden) {
    statusItem.whileMenuOpen = [](const std::vector<StatusMenuEntry>& menu) { menu[2].action(); };
    statusItem.click(kRightClick);
    EXPECT_TRUE(popover.isShown());

    privacyModeOn();
    statusItem.whileMenuOpen = [](const std::vector<StatusMenuEntry>& menu) { menu[5].action(); };
    statusItem.click(kRightClick);
    EXPECT_EQ(terminations, 1);
    delegate.reset();
    EXPECT_TRUE(workspace.requests().empty()) << "quitting undoes nothing";
}

// ---- The onboarding wizard

// Onboarding not done yet, as with the default preferences.
class OnboardingHandOffTest : public AppDelegateTest {
  protected:
    OnboardingHandOffTest() {
        change([](Preferences& p) { p.hasOnboarded = false; });
        log.clear();
    }

    OnboardingWindowController& wizard() { return *delegate->onboardingWindowController(); }
    OnboardingViewModel& vm() { return wizard().viewModel(); }
    long authorizationRequests() const {
        const auto& calls = notificationCenter.calls();
        return std::count(calls.begin(), calls.end(), "requestAuthorization");
    }
};

TEST_F(OnboardingHandOffTest, TheFirstClickWithDefaultPreferencesOpensTheWizardAtWelcome) {
    defaults = testing::InMemoryDefaultsDatabase();
    ASSERT_FALSE(store.load().hasOnboarded);
    statusItem.click(kLeftClick);
    ASSERT_NE(delegate->onboardingWindowController(), nullptr);
    EXPECT_EQ(vm().flow().step, OnboardingStep::welcome());
    EXPECT_EQ(log, Log{"wizard.present"});
    EXPECT_FALSE(popover.isShown());
    ASSERT_EQ(wizardWindows.size(), 1U);
    EXPECT_EQ(wizard().window(), wizardWindows[0]);
}

TEST_F(OnboardingHandOffTest, TheMenusOpenEntryAlsoOpensTheWizard) {
    statusItem.whileMenuOpen = [](const std::vector<StatusMenuEntry>& menu) { menu[2].action(); };
    statusItem.click(kRightClick);
    EXPECT_EQ(wizardWindows.size(), 1U);
    EXPECT_FALSE(popover.isShown());
}

struct ResumeCase {
    std::string name;
    int advances;
    bool closedBetween;
};

class ResumeTest : public OnboardingHandOffTest,
                   public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, ClickingAgainBeforeFinishingShowsTheSameWizardAtItsStep) {
    statusItem.click(kLeftClick);
    OnboardingWindowController* first = delegate->onboardingWindowController();
    for (int i = 0; i < GetParam().advances; ++i) {
        vm().advance();
    }
    const OnboardingStep reached = vm().flow().step;
    if (GetParam().closedBetween) {
        wizardWindows[0]->userCloses();
    }
    log.clear();

    statusItem.click(kLeftClick);
    EXPECT_EQ(delegate->onboardingWindowController(), first);
    EXPECT_EQ(vm().flow().step, reached);
    EXPECT_EQ(wizardWindows.size(), 1U);
    EXPECT_EQ(log, Log{"wizard.present"});
    EXPECT_FALSE(popover.isShown());
}

INSTANTIATE_TEST_SUITE_P(AppDelegate, ResumeTest,
                         ::testing::Values(ResumeCase{"WhileOpen", 1, false},
                                           ResumeCase{"ClosedAtWelcome", 0, true},
                                           ResumeCase{"ClosedAtMicrophone", 3, true},
                                           ResumeCase{"ClosedAtSummary", 5, true}),
                         testing::CaseName());

TEST_F(OnboardingHandOffTest, ClosingTheWizardStopsTheDevicesWithoutFinishing) {
    statusItem.click(kLeftClick);
    camera.setStatus(CameraStatus::available);
    log.clear();
    wizardWindows[0]->userCloses();
    EXPECT_EQ(log, (Log{"camera.stop", "microphone.stop"}));
    EXPECT_EQ(camera.status(), CameraStatus::unavailable);
    EXPECT_FALSE(store.load().hasOnboarded);
    EXPECT_NE(delegate->onboardingWindowController(), nullptr);
}

TEST_F(OnboardingHandOffTest, FinishingStoresItClosesTheWizardAndOpensThePopoverLater) {
    statusItem.click(kLeftClick);
    for (int i = 0; i < 5; ++i) {
        vm().advance();
    }
    log.clear();

    vm().finish();
    EXPECT_TRUE(store.load().hasOnboarded);
    EXPECT_EQ(authorizationRequests(), 1);
    EXPECT_EQ(log, (Log{"wizard.close", "camera.stop", "microphone.stop", "refresh"}));
    EXPECT_FALSE(wizardWindows[0]->isShown());
    EXPECT_NE(delegate->onboardingWindowController(), nullptr) << "dropped on the next turn";

    mainQueue.runDue();
    EXPECT_EQ(delegate->onboardingWindowController(), nullptr);
    mainQueue.advance(0.19);
    EXPECT_FALSE(popover.isShown());
    mainQueue.advance(0.01);
    EXPECT_TRUE(popover.isShown());

    log.clear();
    statusItem.click(kLeftClick);
    EXPECT_FALSE(popover.isShown());
    statusItem.click(kLeftClick);
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(std::count(log.begin(), log.end(), "wizard.present"), 0);
    EXPECT_EQ(wizardWindows.size(), 1U);
}

TEST_F(OnboardingHandOffTest, WithoutNotificationsFinishingAsksNothing) {
    delegate.reset();
    delegate = std::make_unique<AppDelegate>([this] {
        AppServices withoutNotices = services(statusItem, kStatusImages, "1.2.3");
        withoutNotices.notificationsEnabled = false;
        return withoutNotices;
    }());
    delegate->applicationDidFinishLaunching();
    statusItem.click(kLeftClick);
    vm().finish();
    EXPECT_EQ(authorizationRequests(), 0);
    EXPECT_TRUE(store.load().hasOnboarded);
}

// ---- Closing on outside clicks and Escape

// Where the screen's panel is, as the visible area it leaves, and where the press is.
struct OutsideClickCase {
    std::string name;
    QRect visibleArea;
    QPoint location;
    bool closes;
};

class OutsideClickTest : public AppDelegateTest,
                         public ::testing::WithParamInterface<OutsideClickCase> {};

TEST_P(OutsideClickTest, ClosesAfterTheDelayUnlessOnAPanel) {
    const OutsideClickCase& c = GetParam();
    screens.setScreens({ScreenArea{kLargeScreen.frame, c.visibleArea}});
    statusItem.click(kLeftClick);
    screens.movePointer(c.location);

    pointer.press(Button::left);
    mainQueue.advance(0.11);
    EXPECT_TRUE(popover.isShown());
    mainQueue.advance(0.01);
    EXPECT_EQ(popover.isShown(), !c.closes);
}

const QRect kBelowTopPanel = kLargeScreen.visibleArea;
const QRect kAboveBottomPanel(0, 0, 1920, 1040);
const QRect kRightOfLeftPanel(48, 0, 1872, 1080);
const QRect kLeftOfRightPanel(0, 0, 1872, 1080);

INSTANTIATE_TEST_SUITE_P(
    AppDelegate, OutsideClickTest,
    ::testing::Values(
        OutsideClickCase{"InAnotherWindow", kBelowTopPanel, QPoint(400, 500), true},
        OutsideClickCase{"OnTheFirstVisibleRow", kBelowTopPanel, QPoint(400, 30), true},
        OutsideClickCase{"InTheTopPanel", kBelowTopPanel, QPoint(400, 29), false},
        OutsideClickCase{"OnTheLastRowAboveABottomPanel", kAboveBottomPanel, QPoint(400, 1039),
                         true},
        OutsideClickCase{"InABottomPanel", kAboveBottomPanel, QPoint(1900, 1040), false},
        OutsideClickCase{"OnTheBottomRowOfABottomPanel", kAboveBottomPanel, QPoint(0, 1079), false},
        OutsideClickCase{"BesideALeftPanel", kRightOfLeftPanel, QPoint(48, 500), true},
        OutsideClickCase{"InALeftPanel", kRightOfLeftPanel, QPoint(47, 500), false},
        OutsideClickCase{"BesideARightPanel", kLeftOfRightPanel, QPoint(1871, 500), true},
        OutsideClickCase{"InARightPanel", kLeftOfRightPanel, QPoint(1872, 500), false},
        OutsideClickCase{"OffScreenJudgedByTheMainScreen", kBelowTopPanel, QPoint(-50, 500),
                         false}),
    testing::CaseName());

// Two screens side by side, the panel at the bottom of the second: each press is judged by the
// screen it is on.
TEST_F(AppDelegateTest, APressIsJudgedByTheScreenItIsOn) {
    const QRect second(1920, 0, 1280, 1024);
    screens.setScreens({kLargeScreen, ScreenArea{second, QRect(1920, 0, 1280, 984)}});
    statusItem.click(kLeftClick);

    screens.movePointer(QPoint(2000, 1000));
    pointer.press(Button::left);
    mainQueue.advance(0.12);
    EXPECT_TRUE(popover.isShown()) << "the panel of the second screen";

    screens.movePointer(QPoint(400, 1000));
    pointer.press(Button::left);
    mainQueue.advance(0.12);
    EXPECT_FALSE(popover.isShown()) << "the same height on the first screen is no panel";
}

TEST_F(AppDelegateTest, WithoutThePointerEveryOutsideClickCloses) {
    screens.losePointer();
    statusItem.click(kLeftClick);
    pointer.press(Button::left);
    mainQueue.advance(0.12);
    EXPECT_FALSE(popover.isShown());
}

TEST_F(AppDelegateTest, WithoutScreensEveryOutsideClickCloses) {
    statusItem.click(kLeftClick);
    screens.setScreens({});
    screens.movePointer(QPoint(400, 5));
    pointer.press(Button::right);
    mainQueue.advance(0.12);
    EXPECT_FALSE(popover.isShown());
}

TEST_F(AppDelegateTest, AnOutsideClickWhileClosedOrAfterClosingDoesNothing) {
    screens.movePointer(QPoint(400, 500));
    pointer.press();
    EXPECT_EQ(mainQueue.pendingCount(), kShareMonitorTimer + kPanelPreparation);

    statusItem.click(kLeftClick);
    pointer.press();
    statusItem.click(kLeftClick);
    log.clear();
    mainQueue.advance(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "popover.close"), 0)
        << "the popover closed once only";
}

TEST_F(AppDelegateTest, EscapeClosesThePopoverAndIsSwallowed) {
    KeyWindow window;
    statusItem.click(kLeftClick);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(popover.isShown());
    EXPECT_TRUE(window.keys.empty());

    QCoreApplication::sendEvent(&window, &escape);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    statusItem.click(kLeftClick);
    QCoreApplication::sendEvent(&window, &letter);
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_A}));
}

// ---- The photo

TEST_F(AppDelegateTest, CopyingPutsTheDecodedPhotoOnTheClipboardAndDropsIt) {
    ReadinessPanelModel& panel = openPanel();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    panel.copyPhoto();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "no photo, nothing copied";

    camera.takePhoto(QByteArray("not an image"));
    panel.copyPhoto();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(camera.capturedData()) << "an undecodable photo stays";

    camera.takePhoto(jpegBytes());
    panel.copyPhoto();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(4, 3));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(camera.capturedData());
}

class PhotoSaveTest : public AppDelegateTest {
  protected:
    PhotoSaveTest() {
        std::filesystem::create_directories(home.path() / "config");
        std::ofstream(home.path() / "config" / "user-dirs.dirs")
            << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
        std::filesystem::create_directories(home.path() / "Fotos");
        clock.setWallClockOrigin(std::chrono::system_clock::from_time_t(1767225600));  // 2026
        clock.advance(3723.4);
    }

    std::string expectedName() const {
        const std::time_t seconds = std::chrono::system_clock::to_time_t(clock.wallClock());
        std::tm local{};
        localtime_r(&seconds, &local);
        char formatted[64];
        std::strftime(formatted, sizeof formatted, "Velvane %Y-%m-%d %H.%M.%S.jpg", &local);
        return formatted;
    }

    testing::TemporaryDirectory home;
    testing::ScopedEnvironment homeVariable{"HOME", home.path().string()};
    testing::ScopedEnvironment configVariable{"XDG_CONFIG_HOME", (home.path() / "config").string()};
};

TEST_F(PhotoSaveTest, ProposesAJpegNamedAfterTheTimeInThePicturesFolder) {
    ReadinessPanelModel& panel = openPanel();
    camera.takePhoto(jpegBytes());

    panel.savePhoto();

    ASSERT_TRUE(saveDialog.isOpen());
    EXPECT_EQ(saveDialog.proposal()->name.toStdString(), expectedName());
    EXPECT_EQ(saveDialog.proposal()->folder.toStdString(), (home.path() / "Fotos").string());
    EXPECT_FALSE(camera.capturedData()) << "the panel drops the photo at once";

    const std::filesystem::path target = home.path() / "Fotos" / "shot.jpg";
    saveDialog.answer(QString::fromStdString(target.string()));
    EXPECT_EQ(contentsOf(target), jpegBytes());
}

TEST_F(PhotoSaveTest, WithoutAPhotoNoDialogOpens) {
    openPanel().savePhoto();
    EXPECT_FALSE(saveDialog.isOpen());
}

TEST_F(PhotoSaveTest, CancellingOrAnUnwritableFolderWritesNothing) {
    ReadinessPanelModel& panel = openPanel();
    camera.takePhoto(jpegBytes());
    panel.savePhoto();
    saveDialog.answer(std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "Fotos"));

    camera.takePhoto(jpegBytes());
    panel.savePhoto();
    saveDialog.answer(QString::fromStdString((home.path() / "missing" / "a.jpg").string()));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "missing"));
}

TEST_F(PhotoSaveTest, AFailedSaveLeavesTheExistingFileIntact) {
    const std::filesystem::path folder = home.path() / "Fotos";
    const std::filesystem::path target = folder / "kept.jpg";
    std::ofstream(target) << "the user's earlier photo";
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_all | std::filesystem::perms::others_all);
    ReadinessPanelModel& panel = openPanel();
    camera.takePhoto(jpegBytes());
    panel.savePhoto();

    // The folder cannot be written, but the file itself can: a direct write would succeed.
    const int exitCode = testing::runUnprivileged(home.path(), [&] {
        saveDialog.answer(QString::fromStdString(target.string()));
        return 0;
    });

    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(contentsOf(target), "the user's earlier photo");
}

// ---- Language

struct LanguageCase {
    std::string name;
    QLocale locale;
    AppLanguage choice;
    QString expected;
};

class LanguageTest : public AppDelegateTest, public ::testing::WithParamInterface<LanguageCase> {
  protected:
    ~LanguageTest() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(LanguageTest, ThePanelSpeaksTheChosenOrTheLocalesLanguage) {
    QLocale::setDefault(GetParam().locale);
    change([](Preferences& p) { p.language = GetParam().choice; });
    EXPECT_EQ(openPanel().lang(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    AppDelegate, LanguageTest,
    ::testing::Values(
        LanguageCase{"SystemFrench", QLocale(QLocale::French, QLocale::Canada), AppLanguage::system,
                     "fr"},
        LanguageCase{"ChosenOverTheLocale", QLocale(QLocale::French), AppLanguage::es, "es"},
        LanguageCase{"LocaleWithoutLanguage", QLocale::c(), AppLanguage::system, "en"},
        LanguageCase{"LocaleWithoutTable", QLocale(QLocale::German), AppLanguage::system, "en"}),
    testing::CaseName());

// ---- The settings window

QString settingsTitle(const std::string& lang) {
    return QStringLiteral("Velvane \u2014 ") +
           QString::fromUtf8(Localizer().string(LocKey::settings, lang).data());
}

TEST_F(AppDelegateTest, OpeningTheSettingsClosesThePopoverAndMakesTheWindowOnce) {
    openPanel();
    log.clear();
    delegate->openSettings();
    ASSERT_EQ(settingsWindows.size(), 1u);
    EXPECT_FALSE(popover.isShown());
    const auto at = [this](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    const std::string titled = "settings.setTitle(" + settingsTitle("en").toStdString() + ")";
    EXPECT_LT(at("popover.close"), at(titled));
    EXPECT_LT(at(titled), at("settings.present"));
    EXPECT_EQ(at("settings.present"), static_cast<long>(log.size()) - 1) << "presented last";
    EXPECT_EQ(settingsWindows[0]->title(), QString::fromUtf8("Velvane — Settings"));
    EXPECT_TRUE(settingsWindows[0]->isShown());
    EXPECT_EQ(settingsModels[0], &delegate->settingsModel()) << "over the delegate's model";
}

TEST_F(AppDelegateTest, ReopeningTheSettingsReusesTheWindowAndRetitlesItInTheNewLanguage) {
    delegate->openSettings();
    settingsModels.at(0)->setLanguage("fr");
    EXPECT_EQ(settingsWindows.at(0)->title(), settingsTitle("en")) << "not before reopening";

    log.clear();
    delegate->openSettings();
    EXPECT_EQ(settingsWindows.size(), 1u);
    EXPECT_EQ(settingsModels.size(), 1u);
    EXPECT_EQ(settingsWindows[0]->title(), settingsTitle("fr"));
    EXPECT_EQ(log, (Log{"settings.setTitle(" + settingsTitle("fr").toStdString() + ")",
                        "settings.present"}))
        << "the popover was not shown, so it is left alone";
}

// The one model works over the delegate's store and login items for the whole run.
TEST_F(AppDelegateTest, TheSettingsModelIsMadeOnceOverTheStoreAndLoginItems) {
    SettingsModel& model = delegate->settingsModel();
    EXPECT_EQ(&delegate->settingsModel(), &model);
    delegate->openSettings();
    EXPECT_EQ(settingsModels.at(0), &model);
    model.setLaunchAtLogin(true);
    EXPECT_EQ(loginItems.requests(), std::vector<bool>{true});
    EXPECT_TRUE(store.load().launchAtLogin);
    EXPECT_EQ(store.load().targetApps,
              (std::vector<TargetApp>{{"chat", "Chat"}, {"notes", "Notes"}}))
        << "the stored record, loaded when the model was made";
}

}  // namespace
}  // namespace velvane
