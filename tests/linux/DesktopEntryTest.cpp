#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/xdg/DesktopEntry.h"
#include "platform/linux/xdg/DesktopEntryLocale.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/Unprivileged.h"

namespace velvane {
namespace {

TEST(DesktopEntryTest, ReadsTheKeysOfTheDesktopEntryGroup) {
    const auto entry = DesktopEntry::parse(
        "# A comment\n"
        "\n"
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Text Editor\n"
        "Name[de]=Texteditor\n"
        "Icon = org.example.Editor\n"
        "NoDisplay=true\n"
        "Hidden=false\n"
        "StartupWMClass=editor-main\n"
        "Exec=editor %U\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->names,
              (std::map<std::string, std::string>{{"", "Text Editor"}, {"de", "Texteditor"}}));
    EXPECT_EQ(entry->icon, "org.example.Editor");
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
    EXPECT_EQ(entry->startupWMClass, "editor-main");
}

TEST(DesktopEntryTest, IgnoresOtherGroupsMalformedLinesAndRepeatedKeys) {
    const auto entry = DesktopEntry::parse(
        "Name=Before any group\n"
        "[Desktop Entry]\n"
        "this line has no equals sign\n"
        "Name=First\n"
        "Name=Second\n"
        "Bad Key=x\n"
        "Name[de=unclosed\n"
        "Type=Application\r\n"
        "NoDisplay=yes\n"
        "[Desktop Action new-window]\n"
        "Name=New Window\n"
        "Icon=window-new\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->names, (std::map<std::string, std::string>{{"", "First"}}));
    EXPECT_EQ(entry->type, "Application");
    EXPECT_FALSE(entry->noDisplay);
    EXPECT_EQ(entry->icon, "");
}

TEST(DesktopEntryTest, ResolvesEscapesInStrings) {
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nName=Tab\\there\\sand\\\\ \\q\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->names.at(""), "Tab\there and\\ \\q");
}

TEST(DesktopEntryTest, RejectsTextWithoutTheGroupOrNotInUtf8) {
    EXPECT_EQ(DesktopEntry::parse("[Other]\nName=x\n"), std::nullopt);
    EXPECT_EQ(DesktopEntry::parse(""), std::nullopt);
    EXPECT_EQ(DesktopEntry::parse("[Desktop Entry]\nName=Caf\xE9\n"), std::nullopt);
    EXPECT_EQ(DesktopEntry::parse("[Desktop Entry]\nName=Caf\xC3"), std::nullopt);
    EXPECT_TRUE(DesktopEntry::parse("[Desktop Entry]\nName=Caf\xC3\xA9\n").has_value());
}

TEST(DesktopEntryTest, ReadingAMissingOrUnreadableFileGivesNothing) {
    testing::TemporaryDirectory folder;
    EXPECT_EQ(DesktopEntry::read(folder.path() / "missing.desktop"), std::nullopt);
    EXPECT_EQ(DesktopEntry::read(folder.path()), std::nullopt);

    const auto file = folder.path() / "secret.desktop";
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=Secret\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_TRUE(DesktopEntry::read(file).has_value());
    const int code = testing::runUnprivileged(
        folder.path(), [&] { return DesktopEntry::read(file).has_value() ? 1 : 0; });
    EXPECT_EQ(code, 0);
}

struct LocaleCase {
    std::string name;
    std::string locale;
    std::string expected;
};

class LocalizedNameTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocalizedNameTest, PicksTheBestMatchOfTheLocale) {
    const auto entry = DesktopEntry::parse(
        "[Desktop Entry]\n"
        "Name=Default\n"
        "Name[sr]=sr\n"
        "Name[sr@latin]=sr@latin\n"
        "Name[sr_RS]=sr_RS\n"
        "Name[sr_RS@latin]=sr_RS@latin\n"
        "Name[de]=de\n"
        "Name[pt_BR]=pt_BR\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->localizedName(DesktopEntryLocale::parse(GetParam().locale)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizedNameTest,
    ::testing::Values(LocaleCase{"FullMatch", "sr_RS.UTF-8@latin", "sr_RS@latin"},
                      LocaleCase{"CountryBeforeModifier", "sr_ME@latin", "sr@latin"},
                      LocaleCase{"CountryWithoutModifier", "sr_RS.UTF-8", "sr_RS"},
                      LocaleCase{"LanguageOnly", "de_AT.UTF-8", "de"},
                      LocaleCase{"CountryNotTakenForAnotherCountry", "pt_PT.UTF-8", "Default"},
                      LocaleCase{"CountryVariantMatches", "pt_BR", "pt_BR"},
                      LocaleCase{"Unknown", "fr_FR.UTF-8", "Default"},
                      LocaleCase{"PosixLocale", "C.UTF-8", "Default"},
                      LocaleCase{"Empty", "", "Default"}),
    testing::CaseName());

TEST(DesktopEntryLocaleTest, TakesLcAllThenLcMessagesThenLang) {
    testing::ScopedEnvironment all("LC_ALL", std::nullopt);
    testing::ScopedEnvironment messages("LC_MESSAGES", "fr_CA.UTF-8");
    testing::ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(DesktopEntryLocale::fromEnvironment(), (DesktopEntryLocale{"fr", "CA", ""}));
    {
        testing::ScopedEnvironment allSet("LC_ALL", "es_ES@euro");
        EXPECT_EQ(DesktopEntryLocale::fromEnvironment(), (DesktopEntryLocale{"es", "ES", "euro"}));
    }
    testing::ScopedEnvironment messagesEmpty("LC_MESSAGES", "");
    EXPECT_EQ(DesktopEntryLocale::fromEnvironment(), (DesktopEntryLocale{"de", "DE", ""}));
}

}  // namespace
}  // namespace velvane
