#include <QSignalSpy>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SettingsAddresses.h"
#include "tests/support/CaseName.h"
#include "tests/ui/PanelHarness.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

using Model = ReadinessPanelModel;

class ReadinessPanelModelTest : public ::testing::Test {
  protected:
    static QVariantMap entry(const char* id, const char* name) {
        return {{"bundleID", QString::fromUtf8(id)}, {"name", QString::fromUtf8(name)}};
    }

    static std::vector<std::string> ids(const QVariantList& entries) {
        std::vector<std::string> result;
        for (const QVariant& e : entries) {
            result.push_back(e.toMap().value("bundleID").toString().toStdString());
        }
        return result;
    }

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

TEST_P(PanelCallbackTest, EachControlCallsItsOwnCallbackOnce) {
    const CallbackCase& c = GetParam();
    c.invoke(model);  // unset: nothing happens
    std::vector<std::string> calls;
    const auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    model.onFixEverything = record("onFixEverything");
    model.onHidePrivateApps = record("onHidePrivateApps");
    model.onRestore = record("onRestore");
    model.onToggleDesktop = record("onToggleDesktop");
    model.onTakePhoto = record("onTakePhoto");
    model.onCopyPhoto = record("onCopyPhoto");
    model.onSavePhoto = record("onSavePhoto");
    model.onOpenSettings = record("onOpenSettings");
    model.onQuit = record("onQuit");
    model.onStartEcho = record("onStartEcho");
    c.invoke(model);
    EXPECT_EQ(calls, std::vector<std::string>{c.name});
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, PanelCallbackTest,
    ::testing::Values(CallbackCase{"onFixEverything", [](Model& m) { m.fixEverything(); }},
                      CallbackCase{"onHidePrivateApps", [](Model& m) { m.hidePrivateApps(); }},
                      CallbackCase{"onRestore", [](Model& m) { m.restore(); }},
                      CallbackCase{"onToggleDesktop", [](Model& m) { m.toggleDesktop(); }},
                      CallbackCase{"onTakePhoto", [](Model& m) { m.takePhoto(); }},
                      CallbackCase{"onCopyPhoto", [](Model& m) { m.copyPhoto(); }},
                      CallbackCase{"onSavePhoto", [](Model& m) { m.savePhoto(); }},
                      CallbackCase{"onOpenSettings", [](Model& m) { m.openSettings(); }},
                      CallbackCase{"onQuit", [](Model& m) { m.quit(); }},
                      CallbackCase{"onStartEcho", [](Model& m) { m.startEcho(); }}),
    testing::CaseName());

TEST_F(ReadinessPanelModelTest, SelectingACameraPassesItsIdentifier) {
    model.selectCamera("usb-1");
    std::vector<std::string> selected;
    model.onSelectCamera = [&](const std::string& id) { selected.push_back(id); };
    model.selectCamera("usb-2");
    EXPECT_EQ(selected, std::vector<std::string>{"usb-2"});
}

TEST_F(ReadinessPanelModelTest, MirrorAndPhotoChangeHereFirstThenTellTheCamera) {
    std::vector<std::string> told;
    model.onMirroredChanged = [&](bool mirrored) { told.push_back(mirrored ? "on" : "off"); };
    model.onPhotoDiscarded = [&] { told.push_back("discarded"); };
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

TEST_F(ReadinessPanelModelTest, StatusesReadAsTheirCaseNames) {
    model.setCameraStatus(Model::CameraStatus::noCameraFound);
    model.setMicStatus(Model::MicStatus::noInputDevice);
    model.setEchoPhase(Model::EchoPhase::playing);
    EXPECT_EQ(model.cameraStatusName(), "noCameraFound");
    EXPECT_EQ(model.micStatusName(), "noInputDevice");
    EXPECT_EQ(model.echoPhaseName(), "playing");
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
    ASSERT_EQ(model.privateAppRows().size(), 2);
    EXPECT_EQ(model.privateAppRows().at(1).toMap().value("visibility").toString(), "notRunning");
    const QVariantList issues = model.issues();
    ASSERT_FALSE(issues.isEmpty());
    EXPECT_EQ(issues.at(0).toMap().value("key").toString(), "privateApps");
    EXPECT_EQ(issues.at(0).toMap().value("severity").toString(), "danger");

    panel.refresh();
    EXPECT_EQ(changes.count(), 2) << "an equal state is published again";
}

TEST_F(ReadinessPanelModelTest, TheCatalogFilterIgnoresCaseAndSkipsCurrentApps) {
    const QVariantList catalog = {entry("org.atlas", "Atlas"), entry("org.chat", "Chat"),
                                  entry("org.mail", "MAIL Client"),
                                  entry("org.ümlaut", "Übersicht")};
    const QVariantList rows = {entry("org.chat", "Chat")};
    EXPECT_EQ(ids(model.availableEntries(catalog, rows, "")),
              (std::vector<std::string>{"org.atlas", "org.mail", "org.ümlaut"}));
    EXPECT_EQ(ids(model.availableEntries(catalog, rows, "mail")),
              std::vector<std::string>{"org.mail"});
    EXPECT_EQ(ids(model.availableEntries(catalog, rows, "ÜBER")),
              std::vector<std::string>{"org.ümlaut"});
    EXPECT_EQ(ids(model.availableEntries(catalog, rows, "chat")), std::vector<std::string>{});
    EXPECT_EQ(ids(model.availableEntries(catalog, rows, "A")),
              (std::vector<std::string>{"org.atlas", "org.mail"}));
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
