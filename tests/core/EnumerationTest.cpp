#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppLanguage.h"
#include "core/AutoDetectMode.h"
#include "core/LocKey.h"
#include "core/MicrophoneTestMode.h"
#include "core/PermissionKind.h"

namespace velvane {
namespace {

template <typename Enum>
std::vector<std::string> rawValuesInOrder() {
    std::vector<std::string> raw;
    for (Enum value : allCases<Enum>()) {
        raw.emplace_back(rawValue(value));
    }
    return raw;
}

template <typename Enum>
void expectRoundTrip() {
    for (Enum value : allCases<Enum>()) {
        EXPECT_EQ(fromRawValue<Enum>(rawValue(value)), value) << rawValue(value);
    }
}

TEST(EnumerationTest, AppLanguageIteratesInPickerOrder) {
    EXPECT_EQ(rawValuesInOrder<AppLanguage>(),
              (std::vector<std::string>{"system", "en", "es", "zh", "hi", "ar", "pt", "fr", "ru"}));
    expectRoundTrip<AppLanguage>();
}

TEST(EnumerationTest, ModesAndPermissionsKeepTheirOrder) {
    EXPECT_EQ(rawValuesInOrder<AutoDetectMode>(),
              (std::vector<std::string>{"activateAndNotify", "promptOnly"}));
    EXPECT_EQ(rawValuesInOrder<MicrophoneTestMode>(),
              (std::vector<std::string>{"threeSecondPlayback", "liveMonitor"}));
    EXPECT_EQ(rawValuesInOrder<PermissionKind>(),
              (std::vector<std::string>{"desktop", "microphone", "camera"}));
    expectRoundTrip<AutoDetectMode>();
    expectRoundTrip<MicrophoneTestMode>();
    expectRoundTrip<PermissionKind>();
}

TEST(EnumerationTest, LocKeyHasItsCasesInTableOrder) {
    const auto keys = allCases<LocKey>();
    ASSERT_EQ(keys.size(), 141U);
    EXPECT_EQ(rawValue(keys.front()), "readyForCall");
    EXPECT_EQ(rawValue(keys[1]), "youAreReady");
    EXPECT_EQ(rawValue(keys.back()), "privacyLostBody");
    EXPECT_EQ(rawValue(LocKey::cancel), "cancel");
    expectRoundTrip<LocKey>();
}

TEST(EnumerationTest, UnknownRawValuesGiveNoCase) {
    EXPECT_EQ(fromRawValue<AppLanguage>("de"), std::nullopt);
    EXPECT_EQ(fromRawValue<AppLanguage>("EN"), std::nullopt);
    EXPECT_EQ(fromRawValue<AppLanguage>(""), std::nullopt);
    EXPECT_EQ(fromRawValue<AutoDetectMode>("activateandnotify"), std::nullopt);
    EXPECT_EQ(fromRawValue<MicrophoneTestMode>("threeSecondPlayback "), std::nullopt);
    EXPECT_EQ(fromRawValue<LocKey>("ReadyForCall"), std::nullopt);
    EXPECT_EQ(fromRawValue<PermissionKind>("screen"), std::nullopt);
}

}  // namespace
}  // namespace velvane
