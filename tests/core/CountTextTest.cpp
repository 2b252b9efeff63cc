#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Localizer.h"
#include "core/PluralRules.h"

namespace velvane {
namespace {

constexpr std::array<std::int64_t, 11> counts = {0, 1, 2, 3, 5, 11, 21, 22, 25, 100, 101};

// What a count text reads as in one language for each of `counts`, in that order.
struct CountTexts {
    std::string lang;
    LocKey key;
    std::array<std::string, counts.size()> expected;
};

class CountTextTest : public ::testing::TestWithParam<CountTexts> {};

TEST_P(CountTextTest, ComposesThePhraseOfTheCountsCategory) {
    const CountTexts& c = GetParam();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(Localizer().countText(c.key, counts[i], c.lang), c.expected[i])
            << c.lang << " " << rawValue(c.key) << " " << counts[i];
    }
}

constexpr const char* rlm = "\u200F";
std::string iso(const std::string& inserted) {
    return "\u2068" + inserted + "\u2069";
}

const std::string arFiles = " ملفات على سطح المكتب";
const std::string arManyFiles = " ملفًا على سطح المكتب";

INSTANTIATE_TEST_SUITE_P(
    FilesOnDesktop, CountTextTest,
    ::testing::Values(
        CountTexts{"en",
                   LocKey::filesOnDesktop,
                   {"0 files on desktop", "1 file on desktop", "2 files on desktop",
                    "3 files on desktop", "5 files on desktop", "11 files on desktop",
                    "21 files on desktop", "22 files on desktop", "25 files on desktop",
                    "100 files on desktop", "101 files on desktop"}},
        CountTexts{"es",
                   LocKey::filesOnDesktop,
                   {"0 archivos en el escritorio", "1 archivo en el escritorio",
                    "2 archivos en el escritorio", "3 archivos en el escritorio",
                    "5 archivos en el escritorio", "11 archivos en el escritorio",
                    "21 archivos en el escritorio", "22 archivos en el escritorio",
                    "25 archivos en el escritorio", "100 archivos en el escritorio",
                    "101 archivos en el escritorio"}},
        CountTexts{"zh",
                   LocKey::filesOnDesktop,
                   {"0 个桌面文件", "1 个桌面文件", "2 个桌面文件", "3 个桌面文件", "5 个桌面文件",
                    "11 个桌面文件", "21 个桌面文件", "22 个桌面文件", "25 个桌面文件",
                    "100 个桌面文件", "101 个桌面文件"}},
        CountTexts{
            "hi",
            LocKey::filesOnDesktop,
            {"0 फ़ाइल डेस्कटॉप पर", "1 फ़ाइल डेस्कटॉप पर", "2 फ़ाइलें डेस्कटॉप पर", "3 फ़ाइलें डेस्कटॉप पर",
             "5 फ़ाइलें डेस्कटॉप पर", "11 फ़ाइलें डेस्कटॉप पर", "21 फ़ाइलें डेस्कटॉप पर", "22 फ़ाइलें डेस्कटॉप पर",
             "25 फ़ाइलें डेस्कटॉप पर", "100 फ़ाइलें डेस्कटॉप पर", "101 फ़ाइलें डेस्कटॉप पर"}},
        CountTexts{"ar",
                   LocKey::filesOnDesktop,
                   {"لا ملفات على سطح المكتب", "ملف واحد على سطح المكتب", "ملفان على سطح المكتب",
                    rlm + iso("3") + arFiles, rlm + iso("5") + arFiles,
                    rlm + iso("11") + arManyFiles, rlm + iso("21") + arManyFiles,
                    rlm + iso("22") + arManyFiles, rlm + iso("25") + arManyFiles,
                    rlm + iso("100") + arFiles, rlm + iso("101") + arFiles}},
        CountTexts{"pt",
                   LocKey::filesOnDesktop,
                   {"0 arquivo na área de trabalho", "1 arquivo na área de trabalho",
                    "2 arquivos na área de trabalho", "3 arquivos na área de trabalho",
                    "5 arquivos na área de trabalho", "11 arquivos na área de trabalho",
                    "21 arquivos na área de trabalho", "22 arquivos na área de trabalho",
                    "25 arquivos na área de trabalho", "100 arquivos na área de trabalho",
                    "101 arquivos na área de trabalho"}},
        CountTexts{
            "fr",
            LocKey::filesOnDesktop,
            {"0 fichier sur le bureau", "1 fichier sur le bureau", "2 fichiers sur le bureau",
             "3 fichiers sur le bureau", "5 fichiers sur le bureau", "11 fichiers sur le bureau",
             "21 fichiers sur le bureau", "22 fichiers sur le bureau", "25 fichiers sur le bureau",
             "100 fichiers sur le bureau", "101 fichiers sur le bureau"}},
        CountTexts{
            "ru",
            LocKey::filesOnDesktop,
            {"0 файлов на рабочем столе", "1 файл на рабочем столе", "2 файла на рабочем столе",
             "3 файла на рабочем столе", "5 файлов на рабочем столе", "11 файлов на рабочем столе",
             "21 файл на рабочем столе", "22 файла на рабочем столе", "25 файлов на рабочем столе",
             "100 файлов на рабочем столе", "101 файл на рабочем столе"}}),
    [](const auto& testCase) { return testCase.param.lang; });

const std::string ruSummary = "Рабочий стол · ";
const std::string arSummary = "سطح المكتب · ";

INSTANTIATE_TEST_SUITE_P(
    OtherKeys, CountTextTest,
    ::testing::Values(
        CountTexts{
            "en",
            LocKey::wizSummaryDesktop,
            {"Desktop · 0 files to hide", "Desktop · 1 file to hide", "Desktop · 2 files to hide",
             "Desktop · 3 files to hide", "Desktop · 5 files to hide", "Desktop · 11 files to hide",
             "Desktop · 21 files to hide", "Desktop · 22 files to hide",
             "Desktop · 25 files to hide", "Desktop · 100 files to hide",
             "Desktop · 101 files to hide"}},
        CountTexts{"ru",
                   LocKey::wizSummaryDesktop,
                   {ruSummary + "0 файлов к скрытию", ruSummary + "1 файл к скрытию",
                    ruSummary + "2 файла к скрытию", ruSummary + "3 файла к скрытию",
                    ruSummary + "5 файлов к скрытию", ruSummary + "11 файлов к скрытию",
                    ruSummary + "21 файл к скрытию", ruSummary + "22 файла к скрытию",
                    ruSummary + "25 файлов к скрытию", ruSummary + "100 файлов к скрытию",
                    ruSummary + "101 файл к скрытию"}},
        CountTexts{
            "ar",
            LocKey::wizSummaryDesktop,
            {arSummary + "لا ملفات للإخفاء", arSummary + "ملف واحد للإخفاء",
             arSummary + "ملفان للإخفاء", arSummary + iso("3") + " ملفات للإخفاء",
             arSummary + iso("5") + " ملفات للإخفاء", arSummary + iso("11") + " ملفًا للإخفاء",
             arSummary + iso("21") + " ملفًا للإخفاء", arSummary + iso("22") + " ملفًا للإخفاء",
             arSummary + iso("25") + " ملفًا للإخفاء", arSummary + iso("100") + " ملف للإخفاء",
             arSummary + iso("101") + " ملف للإخفاء"}},
        CountTexts{
            "es",
            LocKey::privateAppsVisible,
            {"0 visibles", "1 visible", "2 visibles", "3 visibles", "5 visibles", "11 visibles",
             "21 visibles", "22 visibles", "25 visibles", "100 visibles", "101 visibles"}},
        CountTexts{"de",
                   LocKey::filesOnDesktop,
                   {"0 files on desktop", "1 file on desktop", "2 files on desktop",
                    "3 files on desktop", "5 files on desktop", "11 files on desktop",
                    "21 files on desktop", "22 files on desktop", "25 files on desktop",
                    "100 files on desktop", "101 files on desktop"}}),
    [](const auto& testCase) {
        return testCase.param.lang + "_" + std::string(rawValue(testCase.param.key));
    });

struct CategoryCase {
    std::string lang;
    std::vector<std::int64_t> counts;
    PluralCategory expected;
};

class PluralRulesTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(PluralRulesTest, PutsEachCountInItsCategory) {
    const CategoryCase& c = GetParam();
    for (std::int64_t n : c.counts) {
        EXPECT_EQ(PluralRules::category(c.lang, n), c.expected)
            << c.lang << " " << n << " is not " << rawValue(c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PluralRulesTest,
    ::testing::Values(CategoryCase{"zh", {0, 1, 2, 101}, PluralCategory::other},
                      CategoryCase{"en", {1, -1}, PluralCategory::one},
                      CategoryCase{"en", {0, 2, 11, 21}, PluralCategory::other},
                      CategoryCase{"es", {0, 2, 101}, PluralCategory::other},
                      CategoryCase{"fr", {0, 1}, PluralCategory::one},
                      CategoryCase{"pt", {0, 1}, PluralCategory::one},
                      CategoryCase{"hi", {0, 1}, PluralCategory::one},
                      CategoryCase{"hi", {2, 100}, PluralCategory::other},
                      CategoryCase{"ru", {1, 21, 101, 1001}, PluralCategory::one},
                      CategoryCase{"ru", {2, 4, 22, 34, 102}, PluralCategory::few},
                      CategoryCase{
                          "ru", {0, 5, 11, 12, 14, 20, 25, 111, 112}, PluralCategory::many},
                      CategoryCase{"ar", {0}, PluralCategory::zero},
                      CategoryCase{"ar", {1}, PluralCategory::one},
                      CategoryCase{"ar", {2}, PluralCategory::two},
                      CategoryCase{"ar", {3, 10, 103, 110}, PluralCategory::few},
                      CategoryCase{"ar", {11, 26, 99, 111, 199}, PluralCategory::many},
                      CategoryCase{"ar", {100, 101, 102, 200, 1000}, PluralCategory::other},
                      CategoryCase{"de", {1}, PluralCategory::other}));

struct NameCase {
    std::string lang;
    std::string name;
    std::string expected;
};

class NameTextTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTextTest, PutsTheNameBeforeTheFragmentIsolatedInArabic) {
    const NameCase& c = GetParam();
    EXPECT_EQ(Localizer().nameText(LocKey::rehiddenReason, c.name, c.lang), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameTextTest,
    ::testing::Values(
        NameCase{"en", "Slack", "Slack stays hidden because Velvane privacy mode is active."},
        NameCase{"fr", "Messages",
                 "Messages reste masquée car le mode privé de Velvane est actif."},
        NameCase{"zh", "微信", "微信 因 Velvane 隐私模式开启而保持隐藏。"},
        NameCase{"ar", "Slack",
                 "\u200F\u2068Slack\u2069 يظل مخفيًا لأن وضع الخصوصية في Velvane مفعّل."},
        NameCase{"ar", "واتساب",
                 "\u200F\u2068واتساب\u2069 يظل مخفيًا لأن وضع الخصوصية في Velvane مفعّل."},
        NameCase{"xx", "Slack", "Slack stays hidden because Velvane privacy mode is active."}));

TEST(RightToLeftTest, OnlyArabicIsolatesWhatItInserts) {
    for (std::string_view lang : {"en", "es", "zh", "hi", "pt", "fr", "ru", "de"}) {
        EXPECT_FALSE(Localizer::isRightToLeft(lang)) << lang;
        EXPECT_EQ(Localizer().countText(LocKey::filesOnDesktop, 7, lang).find("\u2068"),
                  std::string::npos)
            << lang;
    }
    EXPECT_TRUE(Localizer::isRightToLeft("ar"));
}

}  // namespace
}  // namespace velvane
