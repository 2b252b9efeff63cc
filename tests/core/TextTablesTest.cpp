#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/Localizer.h"
#include "core/localization/TextCatalog.h"
#include "core/localization/TextTables.h"

namespace velvane {
namespace {

struct NamedTable {
    std::string code;
    std::span<const TextEntry> (*entries)();
};

class TextTableTest : public ::testing::TestWithParam<NamedTable> {};

TEST_P(TextTableTest, ListsEveryKeyOnceInKeyOrder) {
    const auto entries = GetParam().entries();
    ASSERT_EQ(entries.size(), caseCount<LocKey>());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, static_cast<LocKey>(i))
            << GetParam().code << " row " << i << " holds " << rawValue(entries[i].key);
    }
}

TEST_P(TextTableTest, EveryKeyHasANonEmptyTextOfItsOwn) {
    const std::string& code = GetParam().code;
    for (LocKey key : allCases<LocKey>()) {
        const auto text = TextCatalog::shared().text(key, code);
        ASSERT_TRUE(text.has_value()) << code << " lacks " << rawValue(key);
        EXPECT_FALSE(text->empty()) << code << " " << rawValue(key);
    }
}

TEST_P(TextTableTest, KeepsThePlaceholderOfTheDesktopSummary) {
    const auto text = Localizer().string(LocKey::wizSummaryDesktop, GetParam().code);
    EXPECT_NE(text.find("%@"), std::string_view::npos) << text;
    EXPECT_EQ(text.find("%@"), text.rfind("%@")) << "only one placeholder: " << text;
}

TEST_P(TextTableTest, KeepsTheApplicationNameWhereEnglishHasIt) {
    const std::string& code = GetParam().code;
    const Localizer localizer;
    for (LocKey key : allCases<LocKey>()) {
        if (localizer.string(key, "en").find("Velvane") != std::string_view::npos) {
            EXPECT_NE(localizer.string(key, code).find("Velvane"), std::string_view::npos)
                << code << " " << rawValue(key);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllLanguages, TextTableTest,
    ::testing::Values(NamedTable{"en", englishTexts}, NamedTable{"es", spanishTexts},
                      NamedTable{"zh", chineseTexts}, NamedTable{"hi", hindiTexts},
                      NamedTable{"ar", arabicTexts}, NamedTable{"pt", portugueseTexts},
                      NamedTable{"fr", frenchTexts}, NamedTable{"ru", russianTexts}),
    [](const auto& testCase) { return testCase.param.code; });

TEST(TextCatalogTest, TranslatedTablesHoldNoEnglishSentences) {
    const Localizer localizer;
    for (std::string_view code : {"es", "zh", "hi", "ar", "pt", "fr", "ru"}) {
        for (LocKey key : {LocKey::readyForCall, LocKey::onboardBody, LocKey::autoDetectNote,
                           LocKey::micNote, LocKey::wizWelcomeBody, LocKey::rehiddenReason}) {
            EXPECT_NE(localizer.string(key, code), localizer.string(key, "en"))
                << code << " " << rawValue(key);
        }
    }
}

TEST(TextCatalogTest, HasExactlyTheEightLanguageCodesInOrder) {
    const std::array<std::string_view, 8> expected = {"en", "es", "zh", "hi",
                                                      "ar", "pt", "fr", "ru"};
    EXPECT_EQ(TextCatalog::languageCodes, expected);
    for (std::string_view code : {"de", "EN", "", "e", "eng", "zh-Hans"}) {
        EXPECT_FALSE(TextCatalog::shared().hasTable(code)) << code;
    }
}

}  // namespace
}  // namespace velvane
