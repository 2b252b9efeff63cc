#include <QLocale>
#include <fstream>

#include <gtest/gtest.h>

#include "Velvane/privacy/AppCatalog.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using Entries = std::vector<CatalogEntry>;

class AppCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    testing::FakeWorkspace workspace;
};

TEST_F(AppCatalogTest, RunningAppsKeepsRegularApplicationsWithIdentifiersOncePerIdentifier) {
    workspace.launch({.bundleID = "org.gnome.Nautilus", .localizedName = "Files", .processID = 1});
    workspace.launch({.bundleID = "panel",
                      .localizedName = "Panel",
                      .activationPolicy = ActivationPolicy::accessory,
                      .processID = 2});
    workspace.launch({.bundleID = std::nullopt, .localizedName = "Nameless", .processID = 3});
    workspace.launch(
        {.bundleID = "org.gnome.Nautilus", .localizedName = "Files 2", .processID = 4});
    workspace.launch(
        {.bundleID = "daemon", .activationPolicy = ActivationPolicy::prohibited, .processID = 5});
    workspace.launch({.bundleID = "xlogo", .localizedName = std::nullopt, .processID = 6});

    EXPECT_EQ(AppCatalog::runningApps(workspace),
              (Entries{{"org.gnome.Nautilus", "Files"}, {"xlogo", "xlogo"}}));
}

TEST_F(AppCatalogTest, NamesSortIgnoringCaseAndEqualNamesKeepTheirOrder) {
    for (const auto& [id, name] :
         std::vector<std::pair<std::string, std::string>>{{"g", "gamma"},
                                                          {"A1", "alpha"},
                                                          {"B", "Beta"},
                                                          {"A2", "Alpha"},
                                                          {"e", "Écran"},
                                                          {"d", "delta"}}) {
        workspace.launch({.bundleID = id, .localizedName = name, .processID = 1});
    }
    EXPECT_EQ(AppCatalog::runningApps(workspace), (Entries{{"A1", "alpha"},
                                                           {"A2", "Alpha"},
                                                           {"B", "Beta"},
                                                           {"d", "delta"},
                                                           {"e", "Écran"},
                                                           {"g", "gamma"}}));
}

TEST_F(AppCatalogTest, InstalledAppsKeepTheFirstCopyAndFallBackToTheFileName) {
    workspace.setInstalled({
        {"org.kde.kate", "Kate", "kate", "/usr/share/applications/org.kde.kate.desktop"},
        {"notes-plus", "", "", "/usr/share/applications/notes-plus.desktop"},
        {"org.kde.kate", "Kate (home copy)", "",
         "/home/u/.local/share/applications/org.kde.kate.desktop"},
        {"bare", "", "", ""},
    });
    EXPECT_EQ(AppCatalog::installedApps(workspace),
              (Entries{{"bare", "bare"}, {"org.kde.kate", "Kate"}, {"notes-plus", "notes-plus"}}));
}

TEST_F(AppCatalogTest, TheKeptSortedCatalogFollowsTheInstalledAppsAndTheLocale) {
    workspace.setInstalled({{"z", "Zebra"}, {"a", "Äpfel"}});
    EXPECT_EQ(AppCatalog::installedApps(workspace), (Entries{{"a", "Äpfel"}, {"z", "Zebra"}}));
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(AppCatalog::installedApps(workspace), (Entries{{"z", "Zebra"}, {"a", "Äpfel"}}))
        << "Swedish sorts Ä after Z";
    workspace.setInstalled({{"z", "Zebra"}, {"a", "Äpfel"}, {"b", "Ananas"}});
    EXPECT_EQ(AppCatalog::installedApps(workspace),
              (Entries{{"b", "Ananas"}, {"z", "Zebra"}, {"a", "Äpfel"}}));
    workspace.setInstalled({{"z", "Zebra"}, {"a", "Apfel"}, {"b", "Ananas"}});
    EXPECT_EQ(AppCatalog::installedApps(workspace),
              (Entries{{"b", "Ananas"}, {"a", "Apfel"}, {"z", "Zebra"}}))
        << "a name changed";
}

TEST_F(AppCatalogTest, IconComesFromTheInstalledEntry) {
    testing::TemporaryDirectory folder;
    const auto iconFile = folder.path() / "app.svg";
    std::ofstream(iconFile)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"/>)";
    workspace.setInstalled({
        {"with.file", "File", iconFile.string(), ""},
        {"with.missing.file", "Missing", (folder.path() / "absent.png").string(), ""},
        {"with.unknown.theme.icon", "Theme", "velvane-no-such-icon-anywhere", ""},
        {"without.icon", "None", "", ""},
    });
    EXPECT_TRUE(AppCatalog::icon(workspace, "with.file").has_value());
    EXPECT_FALSE(AppCatalog::icon(workspace, "with.missing.file").has_value());
    EXPECT_FALSE(AppCatalog::icon(workspace, "with.unknown.theme.icon").has_value());
    EXPECT_FALSE(AppCatalog::icon(workspace, "without.icon").has_value());
    EXPECT_FALSE(AppCatalog::icon(workspace, "not.installed").has_value());
}

}  // namespace
}  // namespace velvane
