#include <QColor>
#include <QQmlListReference>
#include <QQuickItem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/SettingsAddresses.h"
#include "tests/support/CaseName.h"
#include "tests/ui/ItemProperties.h"
#include "tests/ui/ManualAnimationDriver.h"
#include "tests/ui/NamedColours.h"
#include "tests/ui/PanelHarness.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

using testing::kGray;
using testing::kGreen;
using testing::kOrange;
using testing::kRed;
using testing::kSecondary;
using testing::kYellow;
using testing::textOf;

using Camera = CameraStatus;
using Mic = MicStatus;
using Echo = EchoPhase;

QColor colorOf(const QQuickItem* item) {
    return testing::eightBit(item->property("color").value<QColor>());
}

// The colour a symbol is drawn in, read from its image address.
QString symbolTint(const QQuickItem* icon) {
    return icon->property("source").toUrl().toString().section(QLatin1Char('/'), -1);
}

QString hex(const QColor& colour) {
    return colour.name().mid(1);
}

void cameraVerdict(testing::PanelHarness& p, ReadinessVerdict verdict) {
    p.coordinator.cameraReadinessProvider = [verdict] { return verdict; };
}

void launchPrivate(testing::PanelHarness& p, int count, int visible) {
    std::vector<TargetApp> targets;
    for (int i = 0; i < count; ++i) {
        const std::string id = "private." + std::to_string(i);
        targets.push_back({id, "Private " + std::to_string(i)});
        p.workspace.launch({.bundleID = id, .isHidden = i >= visible, .processID = 10 + i});
    }
    p.changePreferences([&](Preferences& prefs) { prefs.targetApps = targets; });
}

class MeetingReadinessViewTest : public ::testing::Test {
  protected:
    QQuickItem* in(const QString& scope, const QString& name) {
        return testing::PanelHarness::findIn(panel.item(scope), name);
    }

    QString textIn(const QString& scope, const QString& name) {
        QQuickItem* found = in(scope, name);
        return found ? textOf(found) : QStringLiteral("<none>");
    }

    // Privacy mode on, no notification risk, nothing on the desktop: nothing scores.
    void makeScoreZero() {
        panel.changePreferences([](Preferences& p) { p.checkNotifications = false; });
        panel.coordinator.isPrivacyModeActive = [] { return true; };
        panel.refresh();
    }

    testing::PanelHarness panel;
};

TEST_F(MeetingReadinessViewTest, FixEverythingAtScoreZeroIsFaintAndIgnoresClicks) {
    int fixes = 0;
    QObject::connect(&panel.model, &ReadinessPanelModel::fixEverythingRequested, [&] { ++fixes; });
    makeScoreZero();
    panel.show();
    ASSERT_EQ(panel.model.score(), 0);

    QQuickItem* fix = panel.item("fixEverythingButton");
    EXPECT_FALSE(fix->isEnabled());
    EXPECT_DOUBLE_EQ(fix->opacity(), 0.4);
    panel.click(fix);
    EXPECT_EQ(fixes, 0);

    panel.coordinator.isPrivacyModeActive = [] { return false; };
    panel.refresh();
    ASSERT_EQ(panel.model.score(), 10);
    EXPECT_TRUE(fix->isEnabled());
    EXPECT_DOUBLE_EQ(fix->opacity(), 1.0);
    panel.click(fix);
    EXPECT_EQ(fixes, 1);
}

struct RestoreCase {
    std::string name;
    bool privacyMode;
    bool iconsHidden;
    bool enabled;

    friend void PrintTo(const RestoreCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class RestoreButtonTest : public MeetingReadinessViewTest,
                          public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreButtonTest, IsEnabledByPrivacyModeOrHiddenIcons) {
    const RestoreCase& c = GetParam();
    int restores = 0;
    QObject::connect(&panel.model, &ReadinessPanelModel::restoreRequested, [&] { ++restores; });
    panel.coordinator.isPrivacyModeActive = [&] { return c.privacyMode; };
    panel.setDesktopIconsHidden(c.iconsHidden);
    panel.refresh();
    panel.show();

    QQuickItem* restore = panel.item("restoreButton");
    EXPECT_EQ(restore->isEnabled(), c.enabled);
    EXPECT_DOUBLE_EQ(restore->opacity(), c.enabled ? 1.0 : 0.4);
    panel.click(restore);
    EXPECT_EQ(restores, c.enabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreButtonTest,
                         ::testing::Values(RestoreCase{"neither", false, false, false},
                                           RestoreCase{"privacyMode", true, false, true},
                                           RestoreCase{"hiddenIcons", false, true, true},
                                           RestoreCase{"both", true, true, true}),
                         testing::CaseName());

struct RiskCase {
    std::string name;
    int visibleApps;
    bool desktopFile;
    bool privacyMode;
    QString risk;
    QString text;
    QColor colour;

    friend void PrintTo(const RiskCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class RiskColourTest : public MeetingReadinessViewTest,
                       public ::testing::WithParamInterface<RiskCase> {};

TEST_P(RiskColourTest, PillShieldAndScoreShareTheRiskColour) {
    const RiskCase& c = GetParam();
    launchPrivate(panel, c.visibleApps, c.visibleApps);
    if (c.desktopFile) {
        panel.putOnDesktop("notes.txt");
    }
    panel.coordinator.isPrivacyModeActive = [&] { return c.privacyMode; };
    panel.refresh();
    panel.show();
    ASSERT_EQ(panel.model.risk(), c.risk);

    EXPECT_EQ(colorOf(panel.item("riskDot")), c.colour);
    EXPECT_EQ(colorOf(panel.item("riskPillText")), c.colour);
    EXPECT_EQ(textOf(panel.item("riskPillText")), c.text);
    EXPECT_EQ(colorOf(panel.item("scoreValue")), c.colour);
    EXPECT_EQ(textOf(panel.item("scoreValue")), QString::number(panel.model.score()));
    EXPECT_EQ(colorOf(panel.item("scoreRiskText")), c.colour);
    EXPECT_EQ(symbolTint(panel.item("scoreShield")), hex(c.colour));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RiskColourTest,
    ::testing::Values(RiskCase{"low", 0, false, true, "low", "Low Risk", kGreen},
                      RiskCase{"medium", 0, false, false, "medium", "Medium Risk", kOrange},
                      RiskCase{"high", 1, true, false, "high", "High Risk", kOrange},
                      RiskCase{"veryHigh", 3, true, false, "veryHigh", "Very High Risk", kRed}),
    testing::CaseName());

struct RowCase {
    std::string name;
    std::function<void(testing::PanelHarness&)> arrange;
    QString row;
    QString detail;
    QColor detailColour;
    QString chip;  // empty: the row offers no chip

    friend void PrintTo(const RowCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class CheckRowTest : public MeetingReadinessViewTest,
                     public ::testing::WithParamInterface<RowCase> {};

TEST_P(CheckRowTest, ShowsItsDetailAndChip) {
    const RowCase& c = GetParam();
    c.arrange(panel);
    panel.refresh();
    panel.show();

    EXPECT_EQ(textIn(c.row, "detail"), c.detail);
    EXPECT_EQ(colorOf(in(c.row, "detail")), c.detailColour);
    QQuickItem* chip = in(c.row, "chip");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->isVisible(), !c.chip.isEmpty());
    if (!c.chip.isEmpty()) {
        EXPECT_EQ(textOf(chip), c.chip);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CheckRowTest,
    ::testing::Values(RowCase{"cameraOk",
                              [](auto& p) {
                                  cameraVerdict(p, {true, true});
                              },
                              "cameraRow", "Looks good", kGreen, "Take photo"},
                      RowCase{"cameraUnknown",
                              [](auto& p) {
                                  cameraVerdict(p, {false, false});
                              },
                              "cameraRow", "Not checked yet", kSecondary, ""},
                      RowCase{"cameraDanger",
                              [](auto& p) {
                                  cameraVerdict(p, {true, false});
                              },
                              "cameraRow", "Needs attention", kOrange, ""},
                      RowCase{"notificationsMayAppear", [](auto&) {}, "notificationsRow",
                              "Notifications may appear", kOrange, "Do Not Disturb"},
                      RowCase{"notificationsHandled",
                              [](auto& p) {
                                  p.changePreferences([](Preferences& prefs) {
                                      prefs.notificationsMarkedHandled = true;
                                  });
                              },
                              "notificationsRow", "Notifications already handled", kGreen,
                              "Do Not Disturb"},
                      RowCase{"desktopEmpty", [](auto&) {}, "desktopRow", "0 files on desktop",
                              kGreen, "Hide desktop"},
                      RowCase{"desktopFiles",
                              [](auto& p) {
                                  p.putOnDesktop("a.txt");
                                  p.putOnDesktop("b.txt");
                              },
                              "desktopRow", "2 files on desktop", kOrange, "Hide desktop"},
                      RowCase{"desktopHidden", [](auto& p) { p.setDesktopIconsHidden(true); },
                              "desktopRow", "Desktop hidden", kGreen, "Show desktop"},
                      RowCase{"noPrivateApps", [](auto&) {}, "privateAppsRow", "You're ready.",
                              kGreen, "Hide apps"},
                      RowCase{"twoOfThreeVisible", [](auto& p) { launchPrivate(p, 3, 2); },
                              "privateAppsRow", "2 visible", kOrange, "Hide apps"},
                      RowCase{"windowsOutOfReach",
                              [](auto& p) {
                                  launchPrivate(p, 2, 0);
                                  p.workspace.setReachable(false);
                              },
                              "privateAppsRow", "Windows can't be reached", kOrange, "Hide apps"},
                      RowCase{"privacyModeOn",
                              [](auto& p) {
                                  launchPrivate(p, 2, 0);
                                  p.coordinator.isPrivacyModeActive = [] { return true; };
                              },
                              "privateAppsRow", "You're ready.", kGreen, "Restore"}),
    testing::CaseName());

struct CountCase {
    std::string name;
    QString lang;
    int desktopFiles;
    int visibleApps;
    QString desktopDetail;
    QString appsDetail;

    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class CountDetailTest : public MeetingReadinessViewTest,
                        public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountDetailTest, CountsReadInTheLanguagesPluralForm) {
    const CountCase& c = GetParam();
    for (int i = 0; i < c.desktopFiles; ++i) {
        panel.putOnDesktop("file" + std::to_string(i) + ".txt");
    }
    launchPrivate(panel, c.visibleApps, c.visibleApps);
    panel.model.setLang(c.lang);
    panel.refresh();
    panel.show();

    EXPECT_EQ(textIn("desktopRow", "detail"), c.desktopDetail);
    EXPECT_EQ(textIn("privateAppsRow", "detail"), c.appsDetail);
    EXPECT_EQ(textOf(panel.item("privateAppsStatus")), c.appsDetail);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CountDetailTest,
    ::testing::Values(
        CountCase{"englishOne", "en", 1, 1, "1 file on desktop", "1 visible"},
        CountCase{"frenchOne", "fr", 1, 1, "1 fichier sur le bureau", "1 visible"},
        CountCase{"frenchTwo", "fr", 2, 2, "2 fichiers sur le bureau", "2 visibles"},
        CountCase{"russianFew", "ru", 2, 2, "2 файла на рабочем столе", "2 на виду"},
        CountCase{"russianMany", "ru", 5, 1, "5 файлов на рабочем столе", "1 на виду"},
        CountCase{"arabicDual", "ar", 2, 1, "ملفان على سطح المكتب", "تطبيق واحد ظاهر"},
        CountCase{"arabicFew", "ar", 3, 3,
                  QString::fromUtf8("\u200F\u20683\u2069 ملفات على سطح المكتب"),
                  QString::fromUtf8("\u200F\u20683\u2069 تطبيقات ظاهرة")},
        CountCase{"chinese", "zh", 1, 2, "1 个桌面文件", "2 个可见"}),
    testing::CaseName());

// The card never says "You're ready." while the windows are out of reach, in any language.
TEST_F(MeetingReadinessViewTest, WindowsOutOfReachAreNeverReady) {
    launchPrivate(panel, 1, 0);
    panel.workspace.setReachable(false);
    for (const auto& [lang, text] : std::vector<std::pair<QString, QString>>{
             {"en", "Windows can't be reached"}, {"ar", "لا يمكن الوصول إلى النوافذ"}}) {
        panel.model.setLang(lang);
        panel.refresh();
        panel.show();
        EXPECT_EQ(textOf(panel.item("privateAppsStatus")), text) << lang.toStdString();
        EXPECT_EQ(textIn("privateAppsRow", "detail"), text) << lang.toStdString();
    }
    EXPECT_EQ(panel.model.privateAppsReadiness(), "danger");
}

TEST_F(MeetingReadinessViewTest, DangerRowsAreRedWithAnOrangeDetail) {
    launchPrivate(panel, 1, 1);
    panel.refresh();
    panel.show();
    ASSERT_EQ(panel.model.privateAppsReadiness(), "danger");
    EXPECT_EQ(symbolTint(in("privateAppsRow", "statusSymbol")), hex(kRed));
    EXPECT_EQ(symbolTint(in("privateAppsRow", "rowSymbol")), hex(kRed));
    EXPECT_EQ(colorOf(in("privateAppsRow", "detail")), kOrange);
    EXPECT_EQ(symbolTint(in("cameraRow", "statusSymbol")), hex(kGray));
}

TEST_F(MeetingReadinessViewTest, ChipsLeadToTheirActions) {
    std::vector<std::string> calls;
    QObject::connect(&panel.model, &ReadinessPanelModel::takePhotoRequested,
                     [&] { calls.push_back("takePhoto"); });
    QObject::connect(&panel.model, &ReadinessPanelModel::toggleDesktopRequested,
                     [&] { calls.push_back("toggleDesktop"); });
    QObject::connect(&panel.model, &ReadinessPanelModel::hidePrivateAppsRequested,
                     [&] { calls.push_back("hidePrivateApps"); });
    QObject::connect(&panel.model, &ReadinessPanelModel::restoreRequested,
                     [&] { calls.push_back("restore"); });
    cameraVerdict(panel, {true, true});
    panel.refresh();
    panel.show();

    panel.click(in("cameraRow", "chip"));
    panel.click(in("desktopRow", "chip"));
    panel.click(in("privateAppsRow", "chip"));
    panel.click(in("notificationsRow", "chip"));
    panel.coordinator.isPrivacyModeActive = [] { return true; };
    panel.refresh();
    panel.click(in("privateAppsRow", "chip"));

    EXPECT_EQ(calls, (std::vector<std::string>{"takePhoto", "toggleDesktop", "hidePrivateApps",
                                               "restore"}));
    EXPECT_EQ(panel.links.opened(), std::vector<std::string>{SettingsAddresses::focus});
}

struct MicCase {
    std::string name;
    Mic status;
    QString symbol;
    QColor colour;
    QString detail;
    QColor detailColour;

    friend void PrintTo(const MicCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class MicRowTest : public MeetingReadinessViewTest,
                   public ::testing::WithParamInterface<MicCase> {};

TEST_P(MicRowTest, FollowsTheMonitor) {
    const MicCase& c = GetParam();
    panel.model.setMicStatus(c.status);
    panel.show();

    QQuickItem* status = in("microphoneRow", "statusSymbol");
    EXPECT_EQ(status->property("symbol").toString(), c.symbol);
    EXPECT_EQ(symbolTint(status), hex(c.colour));
    EXPECT_EQ(symbolTint(in("microphoneRow", "rowSymbol")), hex(c.colour));
    EXPECT_EQ(textIn("microphoneRow", "detail"), c.detail);
    EXPECT_EQ(colorOf(in("microphoneRow", "detail")), c.detailColour);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, MicRowTest,
    ::testing::Values(
        MicCase{"working", Mic::working, "checkmark.circle.fill", kGreen, "Working", kGreen},
        MicCase{"silent", Mic::silent, "checkmark.circle.fill", kGreen,
                QString::fromUtf8("Say something…"), kGreen},
        MicCase{"noPermission", Mic::noPermission, "exclamationmark.circle.fill", kRed,
                "Access denied", kOrange},
        MicCase{"noInputDevice", Mic::noInputDevice, "exclamationmark.circle.fill", kRed,
                "No input device", kOrange},
        MicCase{"unavailable", Mic::unavailable, "circle", kGray, "Not checked yet", kSecondary},
        MicCase{"unknown", Mic::unknown, "circle", kGray, "Not checked yet", kSecondary}),
    testing::CaseName());

TEST_F(MeetingReadinessViewTest, LevelBarFillsAtLeastThreePoints) {
    panel.show();
    QQuickItem* bar = panel.item("levelBar");
    QQuickItem* fill = in("levelBar", "levelFill");
    EXPECT_DOUBLE_EQ(bar->width(), 90);
    EXPECT_DOUBLE_EQ(bar->height(), 7);
    for (const auto& [level, width] :
         std::vector<std::pair<double, double>>{{0, 3}, {0.01, 3}, {0.5, 45}, {1, 90}}) {
        panel.model.setMicLevel(level);
        panel.render();
        EXPECT_DOUBLE_EQ(fill->width(), width) << "level " << level;
    }
}

struct EchoCase {
    std::string name;
    Echo phase;
    QString title;
    bool enabled;

    friend void PrintTo(const EchoCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class EchoChipTest : public MeetingReadinessViewTest,
                     public ::testing::WithParamInterface<EchoCase> {};

TEST_P(EchoChipTest, TitleAndPressability) {
    const EchoCase& c = GetParam();
    int starts = 0;
    QObject::connect(&panel.model, &ReadinessPanelModel::echoRequested, [&] { ++starts; });
    panel.model.setEchoPhase(c.phase);
    panel.show();

    QQuickItem* chip = panel.item("echoChip");
    EXPECT_EQ(textOf(chip), c.title);
    EXPECT_EQ(chip->isEnabled(), c.enabled);
    panel.click(chip);
    EXPECT_EQ(starts, c.enabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, EchoChipTest,
                         ::testing::Values(EchoCase{"idle", Echo::idle, "Record", true},
                                           EchoCase{"recording", Echo::recording,
                                                    QString::fromUtf8("Recording…"), false},
                                           EchoCase{"playing", Echo::playing,
                                                    QString::fromUtf8("Playing…"), false},
                                           EchoCase{"done", Echo::done, "Record", true}),
                         testing::CaseName());

QImage testPhoto() {
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    return photo;
}

TEST_F(MeetingReadinessViewTest, APhotoFlashesWhiteThenFadesWithinTheMoment) {
    panel.show();
    testing::ManualAnimationDriver animations;
    QQuickItem* flash = panel.item("flashLayer");

    panel.model.setCapturedPhoto(testPhoto());
    panel.render();
    EXPECT_TRUE(panel.item("photoReview")->isVisible());
    EXPECT_FALSE(panel.item("topRow")->isVisible());
    EXPECT_FALSE(panel.item("actionButtons")->isVisible());
    EXPECT_TRUE(panel.item("photoButtons")->isVisible());
    EXPECT_TRUE(panel.item("photo")->isVisible());
    EXPECT_DOUBLE_EQ(flash->opacity(), 0.85);

    panel.mainQueue.advance(0.04);
    animations.advanceBy(40);
    EXPECT_DOUBLE_EQ(flash->opacity(), 0.85) << "lit for 0.05 seconds";
    panel.mainQueue.advance(0.01);
    animations.advanceBy(170);
    EXPECT_GT(flash->opacity(), 0.0);
    EXPECT_LT(flash->opacity(), 0.85 * 0.5) << "an ease-out curve is past half way at half time";
    animations.advanceBy(190);
    EXPECT_DOUBLE_EQ(flash->opacity(), 0.0) << "clear within 0.4 seconds of the photo";
}

TEST_F(MeetingReadinessViewTest, TheReviewShowsThePhotoAsThePreviewShowedIt) {
    panel.show();
    panel.model.setCapturedPhoto(testPhoto());
    panel.render();
    QQuickItem* photo = panel.item("photo");
    const auto xScale = [&] {
        QQmlListReference list(photo, "transform");
        return list.at(0)->property("xScale").toDouble();
    };
    EXPECT_DOUBLE_EQ(xScale(), 1);
    panel.click(in("photoReview", "mirrorButton"));
    EXPECT_TRUE(panel.model.mirrored());
    EXPECT_DOUBLE_EQ(xScale(), -1);
    EXPECT_TRUE(in("photoReview", "readyBadge")->isVisible());
}

TEST_F(MeetingReadinessViewTest, BackDiscardsThePhotoWithoutACallback) {
    int callbacks = 0;
    int discarded = 0;
    QObject::connect(&panel.model, &ReadinessPanelModel::copyPhotoRequested, [&] { ++callbacks; });
    QObject::connect(&panel.model, &ReadinessPanelModel::savePhotoRequested, [&] { ++callbacks; });
    QObject::connect(&panel.model, &ReadinessPanelModel::photoDiscarded, [&] { ++discarded; });
    panel.show();
    panel.model.setCapturedPhoto(testPhoto());

    panel.click(panel.item("photoBackButton"));
    EXPECT_FALSE(panel.model.hasPhoto());
    EXPECT_EQ(discarded, 1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(panel.item("topRow")->isVisible());
    EXPECT_FALSE(panel.item("photoReview")->isVisible());
}

TEST_F(MeetingReadinessViewTest, CopyAndSaveGoToTheDelegate) {
    std::vector<std::string> calls;
    QObject::connect(&panel.model, &ReadinessPanelModel::copyPhotoRequested,
                     [&] { calls.push_back("copy"); });
    QObject::connect(&panel.model, &ReadinessPanelModel::savePhotoRequested,
                     [&] { calls.push_back("save"); });
    panel.show();
    panel.model.setCapturedPhoto(testPhoto());
    panel.click(panel.item("photoCopyButton"));
    panel.click(panel.item("photoSaveButton"));
    EXPECT_EQ(calls, (std::vector<std::string>{"copy", "save"}));
    EXPECT_TRUE(panel.model.hasPhoto()) << "the delegate clears the photo when done with it";
}

struct CameraCase {
    std::string name;
    Camera status;
    QString shown;

    friend void PrintTo(const CameraCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class CameraCardTest : public MeetingReadinessViewTest,
                       public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraCardTest, ShowsWhatTheStatusAllows) {
    const CameraCase& c = GetParam();
    panel.model.setCameraStatus(c.status);
    panel.show();
    for (const char* layer : {"livePreview", "noPermissionPlaceholder", "noCameraFoundPlaceholder",
                              "unavailablePlaceholder"}) {
        EXPECT_EQ(panel.item(layer)->isVisible(), c.shown == QLatin1String(layer)) << layer;
    }
}

TEST_F(MeetingReadinessViewTest, TheLivePreviewShowsTheSessionAsMirrored) {
    panel.model.setCameraStatus(Camera::available);
    panel.show();
    QQuickItem* preview = panel.item("cameraPreview");
    EXPECT_STREQ(preview->metaObject()->className(), "velvane::CameraPreviewView");
    EXPECT_FALSE(preview->property("mirrored").toBool());
    EXPECT_FALSE(panel.item("mirrorControl")->property("active").toBool());

    panel.click(panel.item("mirrorButton"));
    EXPECT_TRUE(preview->property("mirrored").toBool());
    EXPECT_TRUE(panel.item("mirrorControl")->property("active").toBool());
    EXPECT_TRUE(panel.item("readyBadge")->isVisible());
    EXPECT_DOUBLE_EQ(preview->width(), 332);
    EXPECT_DOUBLE_EQ(preview->height(), 187);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, CameraCardTest,
    ::testing::Values(CameraCase{"available", Camera::available, "livePreview"},
                      CameraCase{"noPermission", Camera::noPermission, "noPermissionPlaceholder"},
                      CameraCase{"noCameraFound", Camera::noCameraFound,
                                 "noCameraFoundPlaceholder"},
                      CameraCase{"unavailable", Camera::unavailable, "unavailablePlaceholder"}),
    testing::CaseName());

TEST_F(MeetingReadinessViewTest, WithoutPermissionTheCardOpensTheCameraSettings) {
    panel.model.setCameraStatus(Camera::noPermission);
    panel.show();
    EXPECT_NE(testing::PanelHarness::textIn(panel.item("noPermissionPlaceholder"),
                                            "Velvane needs camera access"),
              nullptr);
    panel.click(panel.item("openSystemSettingsButton"));
    EXPECT_EQ(panel.links.opened(), std::vector<std::string>{SettingsAddresses::cameraPrivacy});
}

TEST_F(MeetingReadinessViewTest, CameraMenuListsEveryCameraAndMarksTheActiveOne) {
    std::vector<std::string> selected;
    QObject::connect(&panel.model, &ReadinessPanelModel::cameraSelected,
                     [&](const QString& id) { selected.push_back(id.toStdString()); });
    panel.model.availableCameras = [] {
        return std::vector<ReadinessPanelModel::CameraEntry>{{"cam-1", "Front"}, {"cam-2", "Desk"}};
    };
    panel.model.setActiveDeviceID("cam-2");
    panel.model.setCameraStatus(Camera::available);
    panel.show();

    panel.click(panel.item("cameraMenuButton"));
    QQuickItem* first = panel.item("cameraItem-cam-1");
    QQuickItem* second = panel.item("cameraItem-cam-2");
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->mapToScene({0, 0}).y(), second->mapToScene({0, 0}).y());
    EXPECT_EQ(textOf(first), "Front");
    EXPECT_EQ(testing::PanelHarness::findIn(first, "menuCheckmark")->opacity(), 0);
    EXPECT_EQ(testing::PanelHarness::findIn(second, "menuCheckmark")->opacity(), 1);
    panel.click(first);
    EXPECT_EQ(selected, std::vector<std::string>{"cam-1"});
}

TEST_F(MeetingReadinessViewTest, HeaderMenuOffersTestShareSettingsAndQuit) {
    int settings = 0;
    int quits = 0;
    QObject::connect(&panel.model, &ReadinessPanelModel::settingsRequested, [&] { ++settings; });
    QObject::connect(&panel.model, &ReadinessPanelModel::quitRequested, [&] { ++quits; });
    panel.show();
    QObject* root = panel.view->rootObject();

    panel.click(panel.item("headerMenuButton"));
    panel.click(panel.item("testShareModeItem"));
    EXPECT_TRUE(root->property("showingTestShare").toBool());
    EXPECT_TRUE(panel.item("testShareView")->isVisible());

    panel.click(panel.item("testShareOkButton"));
    EXPECT_FALSE(root->property("showingTestShare").toBool());

    panel.click(panel.item("headerMenuButton"));
    panel.click(panel.item("settingsItem"));
    panel.click(panel.item("headerMenuButton"));
    panel.click(panel.item("quitItem"));
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(quits, 1);
}

// A new panel holds only what it shows: its menus, the sheet and the editor come with their
// opening, and a menu or the sheet goes again with its closing.
TEST_F(MeetingReadinessViewTest, MenusTheSheetAndTheEditorAreMadeWhenOpened) {
    panel.model.setCameraStatus(Camera::available);
    panel.show();
    QObject* root = panel.view->rootObject();
    for (const char* name :
         {"testShareModeItem", "cameraItem-cam-1", "testShareView", "appEditor", "searchText"}) {
        EXPECT_EQ(panel.find(name), nullptr) << name;
    }

    panel.model.availableCameras = [] {
        return std::vector<ReadinessPanelModel::CameraEntry>{{"cam-1", "Front"}};
    };
    panel.click(panel.item("cameraMenuButton"));
    panel.click(panel.item("cameraItem-cam-1"));
    EXPECT_EQ(panel.find("cameraItem-cam-1"), nullptr);

    panel.click(panel.item("headerMenuButton"));
    panel.click(panel.item("testShareModeItem"));
    EXPECT_EQ(panel.find("testShareModeItem"), nullptr);
    EXPECT_TRUE(panel.item("testShareView")->isVisible());
    panel.click(panel.item("testShareOkButton"));
    EXPECT_EQ(panel.find("testShareView"), nullptr);

    root->setProperty("editingApps", true);
    panel.render();
    EXPECT_TRUE(panel.item("appEditor")->isVisible());
}

TEST_F(MeetingReadinessViewTest, BrandImageWithTheLiteralAsFallback) {
    panel.show();
    EXPECT_TRUE(panel.item("brandImage")->isVisible());
    EXPECT_DOUBLE_EQ(panel.item("brandImage")->height(), 24);
    EXPECT_FALSE(panel.item("brandText")->isVisible());

    panel.model.setBrandImage(QUrl());
    panel.render();
    EXPECT_FALSE(panel.item("brandImage")->isVisible());
    EXPECT_TRUE(panel.item("brandText")->isVisible());
    EXPECT_EQ(textOf(panel.item("brandText")), "Velvane");
}

// The colour a standard control takes from its palette for the role.
QColor paletteColor(QQuickItem* control, const char* role) {
    auto* palette = control->property("palette").value<QObject*>();
    return palette ? palette->property(role).value<QColor>() : QColor();
}

// The window around the panel is given a dark palette, as a dark desktop theme gives it.
TEST_F(MeetingReadinessViewTest, StaysLightWhenTheDesktopIsDark) {
    panel.model.setCameraStatus(Camera::noPermission);
    panel.show();
    auto* surroundings = panel.view->contentItem()->property("palette").value<QObject*>();
    ASSERT_NE(surroundings, nullptr);
    for (const char* role : {"window", "base", "button", "alternateBase"}) {
        surroundings->setProperty(role, QColor(30, 30, 30));
    }
    for (const char* role : {"windowText", "text", "buttonText"}) {
        surroundings->setProperty(role, QColor(Qt::white));
    }
    panel.view->rootObject()->setProperty("editingApps", true);
    panel.view->rootObject()->setProperty("showingTestShare", true);
    panel.render();

    for (const char* name : {"openSystemSettingsButton", "testShareOkButton", "searchText"}) {
        QQuickItem* control = panel.item(name);
        EXPECT_GT(paletteColor(control, "button").lightness(), 200) << name;
        EXPECT_GT(paletteColor(control, "base").lightness(), 200) << name;
        EXPECT_LT(paletteColor(control, "buttonText").lightness(), 60) << name;
        EXPECT_LT(paletteColor(control, "text").lightness(), 60) << name;
    }
}

TEST_F(MeetingReadinessViewTest, ComingOnScreenRefreshesTheState) {
    int published = 0;
    QObject::connect(&panel.coordinator, &ReadinessCoordinator::stateChanged, [&] { ++published; });
    panel.show();
    EXPECT_EQ(published, 1);
}

double centreX(QQuickItem* item) {
    return item->mapToScene({item->width() / 2, 0}).x();
}

struct DirectionCase {
    std::string name;
    QString lang;
    bool rightToLeft;

    friend void PrintTo(const DirectionCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class DirectionTest : public MeetingReadinessViewTest,
                      public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionTest, ArabicIsLaidOutRightToLeft) {
    const DirectionCase& c = GetParam();
    panel.model.setLang(c.lang);
    panel.show();
    const double middle = 350;
    const auto onLeadingSide = [&](const char* name) {
        const double x = centreX(panel.item(name));
        return c.rightToLeft ? x > middle : x < middle;
    };
    EXPECT_TRUE(onLeadingSide("brandImage"));
    EXPECT_TRUE(onLeadingSide("cameraCard"));
    EXPECT_TRUE(onLeadingSide("fixEverythingButton"));
    EXPECT_FALSE(onLeadingSide("riskPill"));
    EXPECT_FALSE(onLeadingSide("privateAppsCard"));
    EXPECT_FALSE(onLeadingSide("restoreButton"));
    QQuickItem* title = in("cameraRow", "title");
    QQuickItem* chip = in("privateAppsRow", "chip");
    EXPECT_EQ(centreX(title) < centreX(chip), !c.rightToLeft);
    QQuickItem* fill = in("levelBar", "levelFill");
    QQuickItem* bar = panel.item("levelBar");
    EXPECT_DOUBLE_EQ(fill->x(), c.rightToLeft ? bar->width() - fill->width() : 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, DirectionTest,
                         ::testing::Values(DirectionCase{"ar", "ar", true},
                                           DirectionCase{"en", "en", false},
                                           DirectionCase{"hi", "hi", false}),
                         testing::CaseName());

TEST_F(MeetingReadinessViewTest, TextsFollowThePanelsLanguage) {
    panel.model.setLang("fr");
    panel.show();
    EXPECT_EQ(panel.item("fixEverythingButton")->property("text").toString(),
              panel.model.localized("fixEverything", "fr"));
    EXPECT_NE(panel.model.localized("fixEverything", "fr"), "Fix Everything");
}

}  // namespace
}  // namespace velvane
