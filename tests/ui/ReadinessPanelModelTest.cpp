#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/ReadinessPanelViews.h"
#include "platform/SettingsAddresses.h"
#include "tests/support/CaseName.h"
#include "tests/ui/PanelHarness.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

using Model = ReadinessPanelModel;

// The bundle identifiers a list of the panel shows, in its order.
std::vector<std::string> bundleIDs(const QAbstractItemModel& list) {
    const int role = list.roleNames().key("bundleID");
    std::vector<std::string> ids;
    for (int row = 0; row < list.rowCount(); ++row) {
        ids.push_back(list.index(row, 0).data(role).toString().toStdString());
    }
    return ids;
}

// An object made in `engine` from QML that imports the views' module.
std::unique_ptr<QObject> makeObject(QQmlEngine& engine, const QString& body,
                                    const QVariantMap& properties = {}) {
    QQmlComponent component(&engine);
    component.setData(
        (QStringLiteral("import QtQml\nimport Velvane\nQtObject {\n") + body + "\n}").toUtf8(),
        QUrl());
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
}

class ReadinessPanelModelTest : public ::testing::Test {
  protected:
    testing::PanelHarness panel;
    Model& model = panel.model;
};

struct CallbackCase {
    std::string name;
    std::function<void(Model&)> invoke;

    friend void PrintTo(const CallbackCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class PanelCallbackTest : public ReadinessPanelModelTest,
                          public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(PanelCallbackTest, EachControlEmitsItsOwnSignalOnce) {
    const CallbackCase& c = GetParam();
    c.invoke(model);  // unconnected: nothing happens
    std::vector<std::string> calls;
    const auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    QObject::connect(&model, &ReadinessPanelModel::fixEverythingRequested,
                     record("fixEverythingRequested"));
    QObject::connect(&model, &ReadinessPanelModel::hidePrivateAppsRequested,
                     record("hidePrivateAppsRequested"));
    QObject::connect(&model, &ReadinessPanelModel::restoreRequested, record("restoreRequested"));
    QObject::connect(&model, &ReadinessPanelModel::toggleDesktopRequested,
                     record("toggleDesktopRequested"));
    QObject::connect(&model, &ReadinessPanelModel::takePhotoRequested,
                     record("takePhotoRequested"));
    QObject::connect(&model, &ReadinessPanelModel::copyPhotoRequested,
                     record("copyPhotoRequested"));
    QObject::connect(&model, &ReadinessPanelModel::savePhotoRequested,
                     record("savePhotoRequested"));
    QObject::connect(&model, &ReadinessPanelModel::settingsRequested, record("settingsRequested"));
    QObject::connect(&model, &ReadinessPanelModel::quitRequested, record("quitRequested"));
    QObject::connect(&model, &ReadinessPanelModel::echoRequested, record("echoRequested"));
    c.invoke(model);
    EXPECT_EQ(calls, std::vector<std::string>{c.name});
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, PanelCallbackTest,
    ::testing::Values(CallbackCase{"fixEverythingRequested", [](Model& m) { m.fixEverything(); }},
                      CallbackCase{"hidePrivateAppsRequested",
                                   [](Model& m) { m.hidePrivateApps(); }},
                      CallbackCase{"restoreRequested", [](Model& m) { m.restore(); }},
                      CallbackCase{"toggleDesktopRequested", [](Model& m) { m.toggleDesktop(); }},
                      CallbackCase{"takePhotoRequested", [](Model& m) { m.takePhoto(); }},
                      CallbackCase{"copyPhotoRequested", [](Model& m) { m.copyPhoto(); }},
                      CallbackCase{"savePhotoRequested", [](Model& m) { m.savePhoto(); }},
                      CallbackCase{"settingsRequested", [](Model& m) { m.openSettings(); }},
                      CallbackCase{"quitRequested", [](Model& m) { m.quit(); }},
                      CallbackCase{"echoRequested", [](Model& m) { m.startEcho(); }}),
    testing::CaseName());

TEST_F(ReadinessPanelModelTest, SelectingACameraPassesItsIdentifier) {
    model.selectCamera("usb-1");
    std::vector<std::string> selected;
    QObject::connect(&model, &ReadinessPanelModel::cameraSelected,
                     [&](const QString& id) { selected.push_back(id.toStdString()); });
    model.selectCamera("usb-2");
    EXPECT_EQ(selected, std::vector<std::string>{"usb-2"});
}

TEST_F(ReadinessPanelModelTest, MirrorAndPhotoChangeHereFirstThenTellTheCamera) {
    std::vector<std::string> told;
    QObject::connect(&model, &ReadinessPanelModel::mirrorToggled,
                     [&](bool mirrored) { told.push_back(mirrored ? "on" : "off"); });
    QObject::connect(&model, &ReadinessPanelModel::photoDiscarded,
                     [&] { told.push_back("discarded"); });
    model.toggleMirror();
    EXPECT_TRUE(model.mirrored());
    model.toggleMirror();
    EXPECT_FALSE(model.mirrored());
    model.setCapturedPhoto(QImage(4, 4, QImage::Format_RGB32));
    model.discardPhoto();
    EXPECT_FALSE(model.hasPhoto());
    EXPECT_EQ(told, (std::vector<std::string>{"on", "off", "discarded"}));
}

TEST_F(ReadinessPanelModelTest, OnlyAnArrivingPhotoLightsTheFlashForAMoment) {
    QSignalSpy photoChanges(&model, &Model::photoChanged);
    model.setCapturedPhoto(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(model.flash());
    const QUrl first = model.photoSource();
    panel.mainQueue.advance(0.049);
    EXPECT_TRUE(model.flash());
    panel.mainQueue.advance(0.001);
    EXPECT_FALSE(model.flash());

    model.setCapturedPhoto(QImage(8, 8, QImage::Format_RGB32));
    EXPECT_FALSE(model.flash()) << "a photo replacing a photo is no arrival";
    EXPECT_NE(model.photoSource(), first);
    model.setCapturedPhoto(std::nullopt);
    EXPECT_FALSE(model.flash());
    EXPECT_TRUE(model.photoSource().isEmpty());
    model.setCapturedPhoto(std::nullopt);
    EXPECT_EQ(photoChanges.count(), 3);
    EXPECT_EQ(panel.mainQueue.pendingCount(), 0u);
}

TEST_F(ReadinessPanelModelTest, TheCameraMenuAsksForTheListWhenItOpens) {
    model.setCameras({{"a", "Front"}});
    model.reloadCameras();
    EXPECT_EQ(model.cameras().size(), 1) << "no provider: the list given stays";
    model.availableCameras = [] {
        return std::vector<Model::CameraEntry>{{"b", "Desk"}, {"c", "Room"}};
    };
    model.reloadCameras();
    ASSERT_EQ(model.cameras().size(), 2);
    EXPECT_EQ(model.cameras().at(1).toMap().value("name").toString(), "Room");
}

TEST_F(ReadinessPanelModelTest, LevelsOutsideTheScaleAreHeldToIt) {
    for (const auto& [given, kept] :
         std::vector<std::pair<double, double>>{{-0.5, 0}, {0.25, 0.25}, {3, 1}}) {
        model.setMicLevel(given);
        EXPECT_DOUBLE_EQ(model.micLevel(), kept) << given;
    }
}

struct EnumerationCase {
    std::string name;
    QMetaEnum enumeration;
    // How the views name the enumeration.
    QString viewName;

    friend void PrintTo(const EnumerationCase& c, std::ostream* os) { testing::printCase(c, os); }
};

class ViewEnumerationTest : public ReadinessPanelModelTest,
                            public ::testing::WithParamInterface<EnumerationCase> {};

TEST_P(ViewEnumerationTest, TheViewsNameEveryEnumeratorAsCppDoes) {
    const EnumerationCase& c = GetParam();
    QQmlEngine engine;
    ReadinessPanelViews::prepareEngine(engine, model);
    ASSERT_GT(c.enumeration.keyCount(), 0);
    for (int i = 0; i < c.enumeration.keyCount(); ++i) {
        const QString key = QString::fromLatin1(c.enumeration.key(i));
        const auto object =
            makeObject(engine, "property var value: " + c.viewName + QLatin1Char('.') + key);
        ASSERT_NE(object, nullptr);
        const QVariant value = object->property("value");
        ASSERT_TRUE(value.isValid()) << key.toStdString() << " is unknown to the views";
        EXPECT_EQ(value.toInt(), c.enumeration.value(i)) << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ViewEnumerationTest,
    ::testing::Values(
        EnumerationCase{"CameraStatus", QMetaEnum::fromType<CameraStatus>(),
                        "CameraCheck.CameraStatus"},
        EnumerationCase{"MicStatus", QMetaEnum::fromType<MicStatus>(), "MicrophoneCheck.MicStatus"},
        EnumerationCase{"EchoPhase", QMetaEnum::fromType<EchoPhase>(), "EchoTest.EchoPhase"}),
    testing::CaseName());

TEST_F(ReadinessPanelModelTest, TheViewsSeeTheDeviceStatusesAsTheirEnumerators) {
    QQmlEngine engine;
    ReadinessPanelViews::prepareEngine(engine, model);
    const auto object = makeObject(engine,
                                   "required property ReadinessPanelModel viewModel\n"
                                   "property bool cameraFound: viewModel.cameraStatus !== "
                                   "CameraCheck.CameraStatus.noCameraFound\n"
                                   "property bool micSilent: viewModel.micStatus === "
                                   "MicrophoneCheck.MicStatus.silent\n"
                                   "property bool echoPlaying: viewModel.echoPhase === "
                                   "EchoTest.EchoPhase.playing",
                                   {{QStringLiteral("viewModel"), QVariant::fromValue(&model)}});
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->property("cameraFound").toBool());
    EXPECT_FALSE(object->property("micSilent").toBool());
    EXPECT_FALSE(object->property("echoPlaying").toBool());

    model.setCameraStatus(CameraStatus::noCameraFound);
    model.setMicStatus(MicStatus::silent);
    model.setEchoPhase(EchoPhase::playing);
    EXPECT_FALSE(object->property("cameraFound").toBool());
    EXPECT_TRUE(object->property("micSilent").toBool());
    EXPECT_TRUE(object->property("echoPlaying").toBool());
}

TEST_F(ReadinessPanelModelTest, FollowsEveryPublishedState) {
    QSignalSpy changes(&model, &Model::readinessChanged);
    panel.changePreferences([](Preferences& p) {
        p.targetApps = {{"org.chat", "Chat"}, {"org.mail", "Mail"}};
    });
    panel.workspace.launch({.bundleID = "org.chat", .processID = 2});
    panel.refresh();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.visiblePrivateAppCount(), 1);
    EXPECT_EQ(model.privateAppsReadiness(), "danger");
    const PrivateAppListModel& apps = *model.privateApps();
    ASSERT_EQ(apps.rowCount(), 2);
    EXPECT_EQ(
        apps.index(1).data(static_cast<int>(PrivateAppListModel::Role::visibility)).toString(),
        "notRunning");
    const QVariantList issues = model.issues();
    ASSERT_FALSE(issues.isEmpty());
    EXPECT_EQ(issues.at(0).toMap().value("key").toString(), "privateApps");
    EXPECT_EQ(issues.at(0).toMap().value("severity").toString(), "danger");

    panel.refresh();
    EXPECT_EQ(changes.count(), 2) << "an equal state is published again";
}

TEST_F(ReadinessPanelModelTest, TheCatalogFilterIgnoresCaseAndSkipsCurrentApps) {
    panel.changePreferences([](Preferences& p) { p.targetApps = {{"org.chat", "Chat"}}; });
    panel.workspace.setInstalled({{.bundleID = "org.atlas", .name = "Atlas"},
                                  {.bundleID = "org.chat", .name = "Chat"},
                                  {.bundleID = "org.mail", .name = "MAIL Client"},
                                  {.bundleID = "org.ümlaut", .name = "Übersicht"}});
    panel.refresh();
    AvailableAppsModel& available = *model.availableApps();
    EXPECT_EQ(bundleIDs(available), std::vector<std::string>{}) << "read only when asked";
    model.reloadInstalledApps();
    EXPECT_EQ(bundleIDs(available),
              (std::vector<std::string>{"org.atlas", "org.mail", "org.ümlaut"}));
    available.setQuery("mail");
    EXPECT_EQ(bundleIDs(available), std::vector<std::string>{"org.mail"});
    available.setQuery("ÜBER");
    EXPECT_EQ(bundleIDs(available), std::vector<std::string>{"org.ümlaut"});
    available.setQuery("chat");
    EXPECT_EQ(bundleIDs(available), std::vector<std::string>{});
    available.setQuery("A");
    EXPECT_EQ(bundleIDs(available), (std::vector<std::string>{"org.atlas", "org.mail"}));
}

TEST_F(ReadinessPanelModelTest, TheCatalogFollowsThePrivateApps) {
    panel.workspace.setInstalled(
        {{.bundleID = "org.atlas", .name = "Atlas"}, {.bundleID = "org.chat", .name = "Chat"}});
    model.reloadInstalledApps();
    EXPECT_EQ(bundleIDs(*model.availableApps()),
              (std::vector<std::string>{"org.atlas", "org.chat"}));
    model.toggleTargetApp("org.chat", "Chat");
    EXPECT_EQ(bundleIDs(*model.privateApps()), std::vector<std::string>{"org.chat"});
    EXPECT_EQ(bundleIDs(*model.availableApps()), std::vector<std::string>{"org.atlas"});
    model.toggleTargetApp("org.chat", "Chat");
    EXPECT_EQ(bundleIDs(*model.privateApps()), std::vector<std::string>{});
    EXPECT_EQ(bundleIDs(*model.availableApps()),
              (std::vector<std::string>{"org.atlas", "org.chat"}));
}

TEST_F(ReadinessPanelModelTest, TogglingAnAppGoesThroughTheCoordinator) {
    QSignalSpy changes(&model, &Model::readinessChanged);
    model.toggleTargetApp("org.notes", "Notes");
    EXPECT_EQ(panel.store.load().targetApps, (std::vector<TargetApp>{{"org.notes", "Notes"}}));
    EXPECT_EQ(changes.count(), 1);
    model.toggleTargetApp("org.notes", "Other name");
    EXPECT_TRUE(panel.store.load().targetApps.empty());
}

TEST_F(ReadinessPanelModelTest, SettingsLinksOpenTheirAddresses) {
    model.openFocusSettings();
    model.openCameraPrivacySettings();
    EXPECT_EQ(panel.links.opened(), (std::vector<std::string>{SettingsAddresses::focus,
                                                              SettingsAddresses::cameraPrivacy}));
}

TEST_F(ReadinessPanelModelTest, TextsComeFromTheTablesInTheGivenLanguage) {
    EXPECT_EQ(model.localized("fixEverything", "en"), "Fix Everything");
    EXPECT_EQ(model.localized("fixEverything", "xx"), "Fix Everything") << "unknown language";
    EXPECT_EQ(model.localized("noSuchKey", "en"), "noSuchKey");
    model.setLang("ar");
    EXPECT_TRUE(model.rightToLeft());
    EXPECT_EQ(model.text("fixEverything"), model.localized("fixEverything", "ar"));
    model.setLang("en");
    EXPECT_FALSE(model.rightToLeft());
}

}  // namespace
}  // namespace velvane
