#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/SettingsAppListModel.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"

namespace velvane {
namespace {

using Entries = std::vector<CatalogEntry>;
using Apps = std::vector<TargetApp>;

const CatalogEntry kSafari{"com.apple.Safari", "Safari"};
const CatalogEntry kCafe{"org.example.Cafe", "Café Menu"};
const CatalogEntry kMail{"org.gnome.Mail", "Mail"};
const CatalogEntry kTwoWords{"org.example.Two", "Two  Spaces"};
const CatalogEntry kCalculator{"org.gnome.Calculator", "Calculator"};

class SettingsAppListModelTest : public ::testing::Test {
  protected:
    QString nameAt(int row) const {
        return list.data(list.index(row), static_cast<int>(SettingsAppListModel::Role::name))
            .toString();
    }
    bool selectedAt(int row) const {
        return list.data(list.index(row), static_cast<int>(SettingsAppListModel::Role::selected))
            .toBool();
    }

    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    SettingsModel settings{store, nullptr, nullptr};
    Entries running = {kCafe, kMail, kSafari, kTwoWords};
    Entries installed = {kCalculator, kMail, kSafari};
    int installedReads = 0;
    SettingsAppListModel list{settings, [this] { return running; },
                              [this] {
                                  ++installedReads;
                                  return installed;
                              }};
};

TEST_F(SettingsAppListModelTest, StartsWithTheRunningAppsAndReadsNoOtherCatalog) {
    EXPECT_FALSE(list.showingInstalled());
    EXPECT_EQ(list.filtered(), running);
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_EQ(nameAt(2), "Safari");
    EXPECT_EQ(installedReads, 0);
}

struct QueryCase {
    std::string name;
    std::string language;
    QString query;
    Entries kept;
};

class SettingsAppListQueryTest : public SettingsAppListModelTest,
                                 public ::testing::WithParamInterface<QueryCase> {};

// Names are compared in the window's language, ignoring case but not accents; identifiers are
// never searched; only an exactly empty query keeps everything.
TEST_P(SettingsAppListQueryTest, KeepsTheEntriesWhoseNamesContainTheQuery) {
    settings.setLanguage(QString::fromStdString(GetParam().language));
    list.setQuery(GetParam().query);
    EXPECT_EQ(list.filtered(), GetParam().kept);
    EXPECT_EQ(list.count(), static_cast<int>(GetParam().kept.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Queries, SettingsAppListQueryTest,
    ::testing::Values(QueryCase{"empty", "en", "", {kCafe, kMail, kSafari, kTwoWords}},
                      QueryCase{"capitals", "en", "SAF", {kSafari}},
                      QueryCase{"inside", "en", "afar", {kSafari}},
                      QueryCase{"bundleID", "en", "com.apple.Safari", {}},
                      QueryCase{"oneSpace", "en", " ", {kCafe, kTwoWords}},
                      QueryCase{"twoSpaces", "en", "  ", {kTwoWords}},
                      QueryCase{"accentCase", "fr", "CAFÉ", {kCafe}},
                      QueryCase{"withoutAccent", "fr", "cafe", {}},
                      QueryCase{"cyrillicRules", "ru", "MAIL", {kMail}},
                      QueryCase{"noMatch", "en", "zzz", {}}),
    testing::CaseName());

TEST_F(SettingsAppListModelTest, SwitchingSegmentsKeepsTheQueryAndAppliesIt) {
    list.setQuery("a");
    list.setShowingInstalled(true);
    EXPECT_EQ(installedReads, 1);
    EXPECT_EQ(list.query(), "a");
    EXPECT_EQ(list.filtered(), (Entries{kCalculator, kMail, kSafari}));

    installed = {kCalculator};
    list.setShowingInstalled(true);
    EXPECT_EQ(installedReads, 1) << "no switch, no new reading";
    list.setShowingInstalled(false);
    list.setQuery("MAI");
    EXPECT_EQ(list.filtered(), (Entries{kMail}));
    list.setShowingInstalled(true);
    EXPECT_EQ(list.filtered(), Entries{}) << "read afresh: the calculator only";
}

TEST_F(SettingsAppListModelTest, TogglingAppendsWithTheShownNameAndRemovesAtOnce) {
    Preferences stored = store.load();
    stored.targetApps = {{"org.gnome.Mail", "Mail"}};
    store.save(stored);
    settings.reload();
    list.setQuery("saf");
    list.toggle(0);
    EXPECT_EQ(store.load().targetApps,
              (Apps{{"org.gnome.Mail", "Mail"}, {"com.apple.Safari", "Safari"}}));
    EXPECT_TRUE(selectedAt(0));

    list.toggle(0);
    EXPECT_EQ(store.load().targetApps, (Apps{{"org.gnome.Mail", "Mail"}}));
    EXPECT_FALSE(selectedAt(0));
    list.toggle(5);
    EXPECT_EQ(store.load().targetApps, (Apps{{"org.gnome.Mail", "Mail"}})) << "no such row";
}

// The panel's editor writes through a store of its own; the window's copy follows when it is
// reloaded, and so do the rows.
TEST_F(SettingsAppListModelTest, RowsFollowChangesMadeElsewhere) {
    std::vector<int> changedRoles;
    QObject::connect(&list, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         changedRoles.insert(changedRoles.end(), roles.begin(), roles.end());
                     });
    PreferencesStore panelStore(defaults);
    Preferences stored = panelStore.load();
    stored.targetApps = {{"com.apple.Safari", "Safari"}};
    panelStore.save(stored);
    EXPECT_FALSE(selectedAt(2)) << "not yet reloaded";

    settings.reload();
    EXPECT_TRUE(selectedAt(2));
    EXPECT_EQ(changedRoles,
              std::vector<int>{static_cast<int>(SettingsAppListModel::Role::selected)});
}

}  // namespace
}  // namespace velvane
