#include <QObject>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/AvailableAppsModel.h"
#include "Velvane/panel/InstalledAppListModel.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

using Role = InstalledAppListModel::Role;

// In catalog order; "org.chat" is a private application.
const std::vector<CatalogEntry> kCatalog = {
    {"org.atlas", "Atlas"},      {"org.chat", "Chat"},       {"org.mail", "MAIL Client"},
    {"org.ümlaut", "Übersicht"}, {"org.weather", "Weather"}, {"org.browser", "Web Browser"},
};

std::string text(const QModelIndex& index, Role role) {
    return index.data(static_cast<int>(role)).toString().toStdString();
}

std::vector<std::string> bundleIDs(const QAbstractItemModel& list) {
    std::vector<std::string> ids;
    for (int row = 0; row < list.rowCount(); ++row) {
        ids.push_back(text(list.index(row, 0), Role::bundleID));
    }
    return ids;
}

class AvailableAppsModelTest : public ::testing::Test {
  protected:
    AvailableAppsModelTest() {
        installed.setEntries(kCatalog);
        available.setSourceModel(&installed);
        available.setPrivateBundleIDs({QStringLiteral("org.chat")});
        QObject::connect(&available, &AvailableAppsModel::countChanged, [this] { ++countChanges; });
        QObject::connect(&available, &AvailableAppsModel::queryChanged, [this] { ++queryChanges; });
    }

    int countChanges = 0;
    int queryChanges = 0;
    std::vector<std::string> iconLookups;

    InstalledAppListModel installed{[this](const std::string& bundleID) {
        iconLookups.push_back(bundleID);
        return QStringLiteral("image://velvane/appicon/") + QString::fromStdString(bundleID);
    }};
    AvailableAppsModel available;
};

TEST_F(AvailableAppsModelTest, RowsCarryTheInstalledApplicationsRoles) {
    const QHash<int, QByteArray> expectedRoles = {
        {static_cast<int>(Role::bundleID), "bundleID"},
        {static_cast<int>(Role::name), "name"},
        {static_cast<int>(Role::iconSource), "iconSource"}};
    EXPECT_EQ(installed.roleNames(), expectedRoles);
    EXPECT_EQ(available.roleNames(), expectedRoles);
    ASSERT_EQ(installed.rowCount(), 6);
    const QModelIndex mail = installed.index(2);
    EXPECT_EQ(text(mail, Role::bundleID), "org.mail");
    EXPECT_EQ(text(mail, Role::name), "MAIL Client");
    EXPECT_EQ(text(mail, Role::iconSource), "image://velvane/appicon/org.mail");
    EXPECT_FALSE(mail.data(Qt::DisplayRole).isValid());
    const QModelIndex offeredMail = available.index(1, 0);
    EXPECT_EQ(text(offeredMail, Role::name), "MAIL Client");
    EXPECT_EQ(text(offeredMail, Role::iconSource), "image://velvane/appicon/org.mail");
}

TEST_F(AvailableAppsModelTest, FilteringLooksUpNoIconAndEachShownRowOnce) {
    available.setQuery("a");
    EXPECT_EQ(bundleIDs(available),
              (std::vector<std::string>{"org.atlas", "org.mail", "org.weather"}));
    EXPECT_TRUE(iconLookups.empty());
    for (int i = 0; i < 2; ++i) {
        (void)text(available.index(1, 0), Role::iconSource);
    }
    EXPECT_EQ(iconLookups, std::vector<std::string>{"org.mail"});
}

struct QueryCase {
    std::string name;
    QString query;
    std::vector<std::string> offered;

    friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
};

class AvailableAppsQueryTest : public AvailableAppsModelTest,
                               public ::testing::WithParamInterface<QueryCase> {};

TEST_P(AvailableAppsQueryTest, OffersTheMatchingApplicationsThatAreNotPrivate) {
    available.setQuery(GetParam().query);
    EXPECT_EQ(bundleIDs(available), GetParam().offered);
    EXPECT_EQ(available.count(), static_cast<int>(GetParam().offered.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Queries, AvailableAppsQueryTest,
    ::testing::Values(
        QueryCase{"EmptyOffersEveryOneInCatalogOrder",
                  "",
                  {"org.atlas", "org.mail", "org.ümlaut", "org.weather", "org.browser"}},
        QueryCase{"LowerCaseFindsUpperCase", "mail", {"org.mail"}},
        QueryCase{"UpperCaseFindsMixedCase", "WEATHER", {"org.weather"}},
        QueryCase{"CaseOfLettersBeyondAscii", "ÜBER", {"org.ümlaut"}},
        QueryCase{"AnywhereInTheName", "ent", {"org.mail"}},
        QueryCase{"SpacesAreMatchedToo", "b b", {"org.browser"}},
        QueryCase{"SeveralInCatalogOrder", "A", {"org.atlas", "org.mail", "org.weather"}},
        QueryCase{"APrivateApplicationIsNeverOffered", "chat", {}},
        QueryCase{"NothingMatches", "zebra", {}}),
    testing::CaseName());

TEST_F(AvailableAppsModelTest, RowsFollowThePrivateApplications) {
    countChanges = 0;
    available.setPrivateBundleIDs({QStringLiteral("org.atlas"), QStringLiteral("org.weather")});
    EXPECT_EQ(bundleIDs(available),
              (std::vector<std::string>{"org.chat", "org.mail", "org.ümlaut", "org.browser"}));
    EXPECT_GE(countChanges, 1);

    available.setPrivateBundleIDs({});
    EXPECT_EQ(available.rowCount(), 6) << "every installed application again";
}

TEST_F(AvailableAppsModelTest, RowsFollowTheCatalog) {
    available.setQuery("w");
    EXPECT_EQ(bundleIDs(available), (std::vector<std::string>{"org.weather", "org.browser"}));
    countChanges = 0;
    installed.setEntries({{"org.wiki", "Wiki"}, {"org.chat", "Chat"}, {"org.atlas", "Atlas"}});
    EXPECT_EQ(bundleIDs(available), std::vector<std::string>{"org.wiki"});
    EXPECT_GE(countChanges, 1);
}

TEST_F(AvailableAppsModelTest, AnEqualQueryChangesNothing) {
    available.setQuery("mail");
    available.setQuery("mail");
    EXPECT_EQ(queryChanges, 1);
    EXPECT_EQ(available.query(), "mail");
    available.setQuery("");
    EXPECT_EQ(queryChanges, 2);
    EXPECT_EQ(available.rowCount(), 5);
}

}  // namespace
}  // namespace velvane
