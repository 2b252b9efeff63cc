#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PreferencesCodec.h"
#include "core/PreferencesStore.h"
#include "tests/support/CaseName.h"
#include "tests/support/CorePrinters.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"

namespace velvane {
namespace {

using testing::InMemoryDefaultsDatabase;

class PreferencesStoreTest : public ::testing::Test {
  protected:
    void store(const std::string& document) {
        defaults.set(PreferencesStore::preferencesKey, document);
    }
    std::optional<std::string> stored() const {
        return defaults.data(PreferencesStore::preferencesKey);
    }

    InMemoryDefaultsDatabase defaults;
    PreferencesStore preferences{defaults};
};

TEST_F(PreferencesStoreTest, NothingStoredGivesTheFreshInstallation) {
    const Preferences loaded = preferences.load();
    EXPECT_TRUE(loaded.targetApps.empty());
    EXPECT_TRUE(loaded.autoDetectEnabled);
    EXPECT_EQ(loaded.autoDetectMode, AutoDetectMode::activateAndNotify);
    EXPECT_EQ(loaded.triggerBundleIDs,
              (std::vector<std::string>{
                  "us.zoom.xos", "com.microsoft.teams", "com.microsoft.teams2",
                  "com.cisco.webexmeetingsapp", "com.hnc.Discord", "com.apple.FaceTime",
                  "com.apple.QuickTimePlayerX", "com.obsproject.obs-studio", "Zoom", "us.zoom.Zoom",
                  "teams", "teams-for-linux", "com.github.IsmaelMartinez.teams_for_linux",
                  "discord", "com.discordapp.Discord", "com.obsproject.Studio"}));
    EXPECT_EQ(loaded.language, AppLanguage::system);
    EXPECT_TRUE(loaded.showCameraPreview);
    EXPECT_EQ(loaded.selectedCameraID, std::nullopt);
    EXPECT_TRUE(loaded.showMicrophoneCheck);
    EXPECT_EQ(loaded.selectedMicrophoneID, std::nullopt);
    EXPECT_EQ(loaded.microphoneTestMode, MicrophoneTestMode::threeSecondPlayback);
    EXPECT_TRUE(loaded.checkDesktopFiles);
    EXPECT_TRUE(loaded.hideFinderWithFixEverything);
    EXPECT_TRUE(loaded.checkNotifications);
    EXPECT_FALSE(loaded.notificationsMarkedHandled);
    EXPECT_TRUE(loaded.showEmbarrassmentScore);
    EXPECT_FALSE(loaded.runTestShareModeOnOpen);
    EXPECT_FALSE(loaded.launchAtLogin);
    EXPECT_FALSE(loaded.hasOnboarded);
    EXPECT_EQ(loaded, Preferences{});
    EXPECT_EQ(stored(), std::nullopt) << "loading writes nothing";
}

struct ReadCase {
    std::string name;
    std::string document;
    std::function<void(Preferences&)> expectedChange;
};

class PreferencesReadTest : public PreferencesStoreTest,
                            public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PreferencesReadTest, ReadsPresentMembersAndDefaultsTheRest) {
    store(GetParam().document);
    Preferences expected;
    GetParam().expectedChange(expected);
    EXPECT_EQ(preferences.load(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PreferencesReadTest,
    ::testing::Values(
        ReadCase{"EmptyObject", "{}", [](Preferences&) {}},
        ReadCase{"OnlyOnboarded", R"({"hasOnboarded":true})",
                 [](Preferences& p) { p.hasOnboarded = true; }},
        ReadCase{"NullFlagsTakeTheirDefaults",
                 R"({"autoDetectEnabled":null,"notificationsMarkedHandled":null})",
                 [](Preferences&) {}},
        ReadCase{"NullEverywhere",
                 R"({"targetApps":null,"triggerBundleIDs":null,"language":null,)"
                 R"("selectedCameraID":null,"autoDetectMode":null})",
                 [](Preferences&) {}},
        ReadCase{"EmptyTriggerListStaysEmpty", R"({"triggerBundleIDs":[]})",
                 [](Preferences& p) { p.triggerBundleIDs.clear(); }},
        ReadCase{"UnknownKeysAreIgnored",
                 R"({"launchAtLogin":true,"theme":"dark","version":2,"x":{"y":[1]}})",
                 [](Preferences& p) { p.launchAtLogin = true; }},
        ReadCase{"EveryMember",
                 R"({"targetApps":[{"bundleID":"org.mozilla.firefox","displayName":"Firefox"},)"
                 R"({"bundleID":"signal","displayName":"Signal","extra":1}],)"
                 R"("autoDetectEnabled":false,"autoDetectMode":"promptOnly",)"
                 R"("triggerBundleIDs":["us.zoom.xos"],"language":"ar","showCameraPreview":false,)"
                 R"("selectedCameraID":"/dev/video0","showMicrophoneCheck":false,)"
                 R"("selectedMicrophoneID":"mic","microphoneTestMode":"liveMonitor",)"
                 R"("checkDesktopFiles":false,"hideFinderWithFixEverything":false,)"
                 R"("checkNotifications":false,"notificationsMarkedHandled":true,)"
                 R"("showEmbarrassmentScore":false,"runTestShareModeOnOpen":true,)"
                 R"("launchAtLogin":true,"hasOnboarded":true})",
                 [](Preferences& p) {
                     p = Preferences{
                         .targetApps = {{"org.mozilla.firefox", "Firefox"}, {"signal", "Signal"}},
                         .autoDetectEnabled = false,
                         .autoDetectMode = AutoDetectMode::promptOnly,
                         .triggerBundleIDs = {"us.zoom.xos"},
                         .language = AppLanguage::ar,
                         .showCameraPreview = false,
                         .selectedCameraID = "/dev/video0",
                         .showMicrophoneCheck = false,
                         .selectedMicrophoneID = "mic",
                         .microphoneTestMode = MicrophoneTestMode::liveMonitor,
                         .checkDesktopFiles = false,
                         .hideFinderWithFixEverything = false,
                         .checkNotifications = false,
                         .notificationsMarkedHandled = true,
                         .showEmbarrassmentScore = false,
                         .runTestShareModeOnOpen = true,
                         .launchAtLogin = true,
                         .hasOnboarded = true,
                     };
                 }},
        ReadCase{"DuplicateKeyKeepsTheLast", R"({"hasOnboarded":false,"hasOnboarded":true})",
                 [](Preferences& p) { p.hasOnboarded = true; }},
        ReadCase{"SurroundingWhitespace", " \n{\"launchAtLogin\" : true}\n ",
                 [](Preferences& p) { p.launchAtLogin = true; }}),
    testing::CaseName());

struct MalformedCase {
    std::string name;
    std::string document;
};

class PreferencesMalformedTest : public PreferencesStoreTest,
                                 public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(PreferencesMalformedTest, FallsBackWholeAndLeavesTheDocumentInPlace) {
    store(GetParam().document);
    EXPECT_EQ(preferences.load(), Preferences{});
    EXPECT_EQ(stored(), GetParam().document);
    EXPECT_TRUE(defaults.setAsideCopies(PreferencesStore::preferencesKey).empty())
        << "only a save sets a document aside";
}

// Each document also holds a valid private application, which must not survive the fallback.
INSTANTIATE_TEST_SUITE_P(
    Documents, PreferencesMalformedTest,
    ::testing::Values(
        MalformedCase{"UnknownLanguage",
                      R"({"targetApps":[{"bundleID":"a","displayName":"A"}],"language":"de"})"},
        MalformedCase{"AppWithoutDisplayName",
                      R"({"targetApps":[{"bundleID":"a","displayName":"A"},{"bundleID":"b"}]})"},
        MalformedCase{"AppWithNullBundleID",
                      R"({"targetApps":[{"bundleID":null,"displayName":"B"}]})"},
        MalformedCase{"AppWithNumericName", R"({"targetApps":[{"bundleID":"b","displayName":7}]})"},
        MalformedCase{"AppThatIsAString", R"({"targetApps":["a"]})"},
        MalformedCase{"TargetAppsNotAnArray",
                      R"({"targetApps":{"bundleID":"a","displayName":"A"}})"},
        MalformedCase{"FlagAsNumber",
                      R"({"targetApps":[{"bundleID":"a","displayName":"A"}],"hasOnboarded":1})"},
        MalformedCase{
            "FlagAsString",
            R"({"targetApps":[{"bundleID":"a","displayName":"A"}],"launchAtLogin":"true"})"},
        MalformedCase{"ModeOfAnotherEnumeration",
                      R"({"targetApps":[{"bundleID":"a","displayName":"A"}],)"
                      R"("autoDetectMode":"liveMonitor"})"},
        MalformedCase{"MicModeInWrongCase", R"({"targetApps":[{"bundleID":"a","displayName":"A"}],)"
                                            R"("microphoneTestMode":"LiveMonitor"})"},
        MalformedCase{"TriggerThatIsANumber",
                      R"({"targetApps":[{"bundleID":"a","displayName":"A"}],)"
                      R"("triggerBundleIDs":["us.zoom.xos",3]})"},
        MalformedCase{
            "CameraIDAsNumber",
            R"({"targetApps":[{"bundleID":"a","displayName":"A"}],"selectedCameraID":0})"},
        MalformedCase{"LanguageAsArray",
                      R"({"targetApps":[{"bundleID":"a","displayName":"A"}],"language":["en"]})"},
        MalformedCase{"NotJSON", "velvane"},
        MalformedCase{"Truncated", R"({"targetApps":[{"bundleID":"a","displayName":"A"}],"has)"},
        MalformedCase{"Empty", ""},
        MalformedCase{"TopLevelArray", R"([{"bundleID":"a","displayName":"A"}])"},
        MalformedCase{"TopLevelString", R"("{}")"}, MalformedCase{"TopLevelNull", "null"},
        MalformedCase{"TrailingGarbage", R"({"targetApps":[{"bundleID":"a","displayName":"A"}]}})"},
        MalformedCase{"InvalidUTF8",
                      "{\"targetApps\":[{\"bundleID\":\"a\",\"displayName\":\"\xff\xfe\"}]}"},
        MalformedCase{"EmbeddedNul", std::string("{\"hasOnboarded\":true}\0x", 23)},
        MalformedCase{"Comment",
                      "{\"targetApps\":[{\"bundleID\":\"a\",\"displayName\":\"A\"}]/* c */}"}),
    testing::CaseName());

TEST_F(PreferencesStoreTest, SavingWritesCompactJSONWithEveryKeyButAbsentIdentifiers) {
    preferences.save(Preferences{});
    const auto document = stored();
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->find_first_of(" \n\t"), std::string::npos) << *document;

    const auto json = nlohmann::json::parse(*document);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json.size(), 16U);
    EXPECT_FALSE(json.contains("selectedCameraID"));
    EXPECT_FALSE(json.contains("selectedMicrophoneID"));
    EXPECT_EQ(json.at("autoDetectMode"), "activateAndNotify");
    EXPECT_EQ(json.at("language"), "system");
    EXPECT_EQ(json.at("microphoneTestMode"), "threeSecondPlayback");
    EXPECT_EQ(json.at("targetApps"), nlohmann::json::array());
    EXPECT_EQ(preferences.load().selectedCameraID, std::nullopt);
}

TEST_F(PreferencesStoreTest, SavingWritesPresentIdentifiersAndAppsAsObjects) {
    Preferences record;
    record.selectedCameraID = "cam";
    record.selectedMicrophoneID = "";
    record.targetApps = {{"org.signal.Signal", "Signal"}};
    preferences.save(record);

    const auto json = nlohmann::json::parse(stored().value());
    EXPECT_EQ(json.size(), 18U);
    EXPECT_EQ(json.at("selectedCameraID"), "cam");
    EXPECT_EQ(json.at("selectedMicrophoneID"), "");
    EXPECT_EQ(
        json.at("targetApps"),
        nlohmann::json::parse(R"([{"bundleID":"org.signal.Signal","displayName":"Signal"}])"));
}

class PreferencesRoundTripTest : public PreferencesStoreTest,
                                 public ::testing::WithParamInterface<Preferences> {};

TEST_P(PreferencesRoundTripTest, LoadGivesBackWhatWasSaved) {
    preferences.save(GetParam());
    EXPECT_EQ(preferences.load(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Records, PreferencesRoundTripTest,
    ::testing::Values(Preferences{},
                      Preferences{.targetApps = {{"a", "A"}, {"a", "A twice"}, {"", ""}},
                                  .triggerBundleIDs = {},
                                  .language = AppLanguage::zh,
                                  .selectedCameraID = "usb-0000:00:14.0-1",
                                  .hasOnboarded = true},
                      Preferences{.targetApps = {{"org.telegram.desktop",
                                                  "Telegram \"Desktop\" \\ 電報 ✈"}},
                                  .autoDetectEnabled = false,
                                  .autoDetectMode = AutoDetectMode::promptOnly,
                                  .language = AppLanguage::ru,
                                  .selectedMicrophoneID = "alsa_input.pci\n",
                                  .microphoneTestMode = MicrophoneTestMode::liveMonitor,
                                  .notificationsMarkedHandled = true}));

// Another writer (a second copy, the settings window's own store) changes the document behind
// this store's back; every load sees the document as it is now.
TEST_F(PreferencesStoreTest, EachLoadFollowsTheStoredDocument) {
    store(R"({"targetApps":[{"bundleID":"a","displayName":"A"}]})");
    EXPECT_EQ(preferences.load().targetApps, (std::vector<TargetApp>{{"a", "A"}}));
    EXPECT_EQ(preferences.load().targetApps, (std::vector<TargetApp>{{"a", "A"}}));
    store(R"({"targetApps":[{"bundleID":"b","displayName":"B"}]})");
    EXPECT_EQ(preferences.load().targetApps, (std::vector<TargetApp>{{"b", "B"}}));
    store("{\"targetApps\":[");
    EXPECT_EQ(preferences.load(), Preferences{}) << "a damaged document loads as the defaults";
    store(R"({"targetApps":[{"bundleID":"b","displayName":"B"}]})");
    EXPECT_EQ(preferences.load().targetApps, (std::vector<TargetApp>{{"b", "B"}}));
}

TEST_F(PreferencesStoreTest, NextSaveReplacesADamagedDocument) {
    store("{\"targetApps\":[");
    Preferences record = preferences.load();
    record.hasOnboarded = true;
    preferences.save(record);
    EXPECT_EQ(preferences.load(), record);
}

TEST_F(PreferencesStoreTest, ARecordThatCannotBeEncodedLeavesThePreviousDocument) {
    Preferences previous;
    previous.launchAtLogin = true;
    preferences.save(previous);
    const auto before = stored();

    Preferences broken;
    broken.targetApps = {{"app", "\xc3\x28 not UTF-8"}};
    preferences.save(broken);

    EXPECT_EQ(stored(), before);
    EXPECT_EQ(preferences.load(), previous);
}

TEST_F(PreferencesStoreTest, AFailedWriteLeavesThePreviousDocument) {
    Preferences previous;
    previous.language = AppLanguage::fr;
    preferences.save(previous);

    defaults.failWrites(true);
    preferences.save(Preferences{});

    EXPECT_EQ(preferences.load(), previous);
}

struct SetAsideCase {
    std::string name;
    std::optional<std::string> document;
    bool readable;
    bool setAside;
};

class PreferencesSetAsideTest : public PreferencesStoreTest,
                                public ::testing::WithParamInterface<SetAsideCase> {
  protected:
    void SetUp() override {
        preferences.onDamagedDocumentSetAside = [this](const std::string& location) {
            locations.push_back(location);
        };
        if (const auto& document = GetParam().document) {
            if (GetParam().readable) {
                store(*document);
            } else {
                defaults.storeUnreadable(PreferencesStore::preferencesKey, *document);
            }
        }
    }

    std::vector<std::string> copies() const {
        return defaults.setAsideCopies(PreferencesStore::preferencesKey);
    }

    std::vector<std::string> locations;
};

TEST_P(PreferencesSetAsideTest, ADocumentThatDoesNotLoadIsSetAsideOnceBeforeTheFirstSave) {
    const SetAsideCase& c = GetParam();
    Preferences record;
    record.launchAtLogin = true;
    preferences.save(record);

    const auto expectedCopies =
        c.setAside ? std::vector<std::string>{*c.document} : std::vector<std::string>{};
    const auto expectedLocations = c.setAside
                                       ? std::vector<std::string>{preferences.key() + ".damaged-1"}
                                       : std::vector<std::string>{};
    EXPECT_EQ(copies(), expectedCopies);
    EXPECT_EQ(locations, expectedLocations);
    EXPECT_EQ(preferences.load(), record);

    record.hasOnboarded = true;
    preferences.save(record);
    EXPECT_EQ(copies(), expectedCopies) << "the saved document loads, so it is not set aside";
    EXPECT_EQ(locations, expectedLocations);
    EXPECT_EQ(preferences.load(), record);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PreferencesSetAsideTest,
    ::testing::Values(
        SetAsideCase{"DamagedJSON", R"({"targetApps":[{"bundleID":"a","displayName":"A"})", true,
                     true},
        SetAsideCase{"WrongShape", R"({"targetApps":[{"bundleID":"a"}],"launchAtLogin":"no"})",
                     true, true},
        SetAsideCase{"Unreadable", R"({"hasOnboarded":true})", false, true},
        SetAsideCase{"ValidDocument", R"({"hasOnboarded":true,"language":"fr"})", true, false},
        SetAsideCase{"NothingStored", std::nullopt, true, false}),
    testing::CaseName());

TEST_F(PreferencesStoreTest, AFailedSetAsideStillSavesAndReportsNothing) {
    int reports = 0;
    preferences.onDamagedDocumentSetAside = [&](const std::string&) { ++reports; };
    store("velvane");
    defaults.failSetAsides(true);

    Preferences record;
    record.language = AppLanguage::es;
    preferences.save(record);

    EXPECT_EQ(reports, 0);
    EXPECT_EQ(preferences.load(), record);
}

TEST_F(PreferencesStoreTest, WithoutAListenerADamagedDocumentIsStillSetAside) {
    store("velvane");
    preferences.save(Preferences{});
    EXPECT_EQ(defaults.setAsideCopies(preferences.key()), std::vector<std::string>{"velvane"});
    EXPECT_EQ(stored(), PreferencesCodec::encode(Preferences{}));
}

TEST_F(PreferencesStoreTest, ARecordThatCannotBeEncodedSetsNothingAside) {
    store("velvane");
    Preferences broken;
    broken.targetApps = {{"app", "\xc3\x28 not UTF-8"}};
    preferences.save(broken);
    EXPECT_TRUE(defaults.setAsideCopies(preferences.key()).empty());
    EXPECT_EQ(stored(), "velvane");
}

TEST_F(PreferencesStoreTest, UsesTheVersionedKey) {
    EXPECT_EQ(preferences.key(), "velvane.preferences.v1");
    defaults.set("velvane.preferences.v0", R"({"hasOnboarded":true})");
    EXPECT_FALSE(preferences.load().hasOnboarded) << "no other key is read or migrated";
}

}  // namespace
}  // namespace velvane
