#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/SettingsModel.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/fakes/ScriptedLoginItems.h"

namespace velvane {
namespace {

using Apps = std::vector<TargetApp>;

class SettingsModelTest : public ::testing::Test {
  protected:
    SettingsModelTest() {
        Preferences preferences;
        preferences.targetApps = {{"org.mail", "Mail"}};
        store.save(preferences);
    }

    // The panel's editor, the camera switch and the end of onboarding write through stores of
    // their own over the same database.
    void elsewhere(const std::function<void(Preferences&)>& edit) {
        PreferencesStore other(defaults);
        Preferences preferences = other.load();
        edit(preferences);
        other.save(preferences);
    }

    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    testing::ScriptedLoginItems loginItems;
    testing::RecordingSystemLog log;
    SettingsModel model{store, &loginItems, &log};
};

TEST_F(SettingsModelTest, ABindingReadsTheCopyAndSavesEachChangeAtOnce) {
    auto score = model.binding(&Preferences::showEmbarrassmentScore);
    EXPECT_TRUE(score.get());
    int changes = 0;
    QObject::connect(&model, &SettingsModel::prefsChanged, [&] { ++changes; });

    score.set(false);
    EXPECT_FALSE(score.get());
    EXPECT_FALSE(store.load().showEmbarrassmentScore);
    EXPECT_EQ(changes, 1);

    model.binding(&Preferences::language).set(AppLanguage::fr);
    EXPECT_EQ(store.load().language, AppLanguage::fr);
    EXPECT_EQ(model.lang(), "fr");
}

TEST_F(SettingsModelTest, ToggleAddsAtTheEndOrRemovesTheFirstEntry) {
    const CatalogEntry chat{"org.chat", "Chat"};
    EXPECT_FALSE(model.isSelected(chat));
    model.toggle(chat);
    EXPECT_TRUE(model.isSelected(chat));
    EXPECT_EQ(store.load().targetApps, (Apps{{"org.mail", "Mail"}, {"org.chat", "Chat"}}));

    elsewhere([](Preferences& p) { p.targetApps.push_back({"org.chat", "Chat again"}); });
    model.toggle(chat);
    EXPECT_EQ(store.load().targetApps, (Apps{{"org.mail", "Mail"}, {"org.chat", "Chat again"}}))
        << "only the first entry goes";
}

// Whatever another writer stored after the window loaded the record survives the window's
// next change, and the window's copy shows it.
struct RaceCase {
    std::string name;
    std::function<void(Preferences&)> elsewhere;
    std::function<void(SettingsModel&)> inTheWindow;
    std::function<bool(const Preferences&)> bothKept;
};

class SettingsModelRaceTest : public SettingsModelTest,
                              public ::testing::WithParamInterface<RaceCase> {};

TEST_P(SettingsModelRaceTest, TheWindowNeverUndoesANewerChange) {
    elsewhere(GetParam().elsewhere);
    GetParam().inTheWindow(model);
    EXPECT_TRUE(GetParam().bothKept(store.load()));
    EXPECT_TRUE(GetParam().bothKept(model.prefs()));
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SettingsModelRaceTest,
    ::testing::Values(RaceCase{"TheEditorAddsAnAppWhileTheWindowSwitchesTheScore",
                               [](Preferences& p) {
                                   p.targetApps.push_back({"org.chat", "Chat"});
                               },
                               [](SettingsModel& m) {
                                   m.binding(&Preferences::showEmbarrassmentScore).set(false);
                               },
                               [](const Preferences& p) {
                                   return p.targetApps.size() == 2 && !p.showEmbarrassmentScore;
                               }},
                      RaceCase{"TheCameraSwitchWhileTheWindowTogglesAnApp",
                               [](Preferences& p) { p.selectedCameraID = "cam-2"; },
                               [](SettingsModel& m) {
                                   m.toggle({"org.notes", "Notes"});
                               },
                               [](const Preferences& p) {
                                   return p.selectedCameraID == "cam-2" && p.targetApps.size() == 2;
                               }},
                      RaceCase{
                          "OnboardingEndsWhileTheWindowSetsLaunchAtLogin",
                          [](Preferences& p) { p.hasOnboarded = true; },
                          [](SettingsModel& m) { m.setLaunchAtLogin(true); },
                          [](const Preferences& p) { return p.hasOnboarded && p.launchAtLogin; }}),
    testing::CaseName());

TEST_F(SettingsModelTest, LaunchAtLoginAsksTheServiceAndLogsAFailure) {
    model.setLaunchAtLogin(true);
    EXPECT_TRUE(loginItems.isEnabled());
    EXPECT_TRUE(store.load().launchAtLogin);
    EXPECT_TRUE(log.lines().empty());

    loginItems.failWith("cannot write in /home/u/.config/autostart: Permission denied");
    model.setLaunchAtLogin(false);
    EXPECT_EQ(loginItems.requests(), (std::vector<bool>{true, false}));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Velvane SMAppService: cannot write in "
                                       "/home/u/.config/autostart: Permission denied"});
    EXPECT_FALSE(model.prefs().launchAtLogin) << "the choice stays as requested";
    EXPECT_FALSE(store.load().launchAtLogin);
}

// What the views write through the model's properties, and what ends up stored.
struct PropertyCase {
    std::string name;
    const char* property;
    QVariant written;
    std::function<bool(const Preferences&)> stored;
};

class SettingsModelPropertyTest : public SettingsModelTest,
                                  public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(SettingsModelPropertyTest, AWriteIsStoredAtOnceAndReadBack) {
    ASSERT_TRUE(model.setProperty(GetParam().property, GetParam().written));
    EXPECT_TRUE(GetParam().stored(store.load()));
    EXPECT_EQ(model.property(GetParam().property), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, SettingsModelPropertyTest,
    ::testing::Values(
        PropertyCase{"Language", "language", QString("ar"),
                     [](const Preferences& p) { return p.language == AppLanguage::ar; }},
        PropertyCase{"LanguageBySystem", "languageIndex", 0,
                     [](const Preferences& p) { return p.language == AppLanguage::system; }},
        PropertyCase{"Score", "showEmbarrassmentScore", false,
                     [](const Preferences& p) { return !p.showEmbarrassmentScore; }},
        PropertyCase{"TestOnOpen", "runTestShareModeOnOpen", true,
                     [](const Preferences& p) { return p.runTestShareModeOnOpen; }},
        PropertyCase{"AutoDetect", "autoDetectEnabled", false,
                     [](const Preferences& p) { return !p.autoDetectEnabled; }},
        PropertyCase{"CameraPreview", "showCameraPreview", false,
                     [](const Preferences& p) { return !p.showCameraPreview; }},
        PropertyCase{"MicCheck", "showMicrophoneCheck", false,
                     [](const Preferences& p) { return !p.showMicrophoneCheck; }},
        PropertyCase{"MicMode", "microphoneTestMode", QString("liveMonitor"),
                     [](const Preferences& p) {
                         return p.microphoneTestMode == MicrophoneTestMode::liveMonitor;
                     }},
        PropertyCase{"CheckNotifications", "checkNotifications", false,
                     [](const Preferences& p) { return !p.checkNotifications; }},
        PropertyCase{"Handled", "notificationsMarkedHandled", true,
                     [](const Preferences& p) { return p.notificationsMarkedHandled; }},
        PropertyCase{"Camera", "selectedCameraID", QString("cam-9"),
                     [](const Preferences& p) { return p.selectedCameraID == "cam-9"; }}),
    testing::CaseName());

TEST_F(SettingsModelTest, TheDefaultCameraIsStoredAsNoneAndUnknownChoicesChangeNothing) {
    model.setSelectedCameraID("cam-1");
    model.setSelectedCameraID("");
    EXPECT_EQ(store.load().selectedCameraID, std::nullopt);
    EXPECT_EQ(model.selectedCameraID(), "");

    const Preferences before = store.load();
    model.setLanguage("de");
    model.setLanguageIndex(9);
    model.setMicrophoneTestMode("echo");
    EXPECT_EQ(store.load(), before);
}

TEST_F(SettingsModelTest, LaunchAtLoginWrittenByTheViewAsksTheService) {
    model.setProperty("launchAtLogin", true);
    EXPECT_EQ(loginItems.requests(), std::vector<bool>{true});
    EXPECT_TRUE(store.load().launchAtLogin);
}

TEST_F(SettingsModelTest, TextsFollowTheLanguageAndArabicRunsRightToLeft) {
    model.setLanguage("es");
    EXPECT_EQ(model.text("tabGeneral"),
              QString::fromUtf8(Localizer().string(LocKey::tabGeneral, "es").data()));
    EXPECT_FALSE(model.rightToLeft());
    EXPECT_EQ(model.languageOptions().first().toMap().value("name").toString(), "Sistema");
    model.setLanguage("ar");
    EXPECT_TRUE(model.rightToLeft());
    EXPECT_EQ(model.text("noSuchKey"), "noSuchKey");
}

}  // namespace
}  // namespace velvane
