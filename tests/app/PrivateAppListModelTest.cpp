#include <QObject>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/PrivateAppListModel.h"

namespace velvane {
namespace {

using Role = PrivateAppListModel::Role;

const std::vector<PrivateAppRow> kRows = {
    {"org.chat", "Chat", PrivateAppVisibility::visible},
    {"org.bank", "Bank", PrivateAppVisibility::hidden},
    {"org.notes", "Notes", PrivateAppVisibility::notRunning},
};

// Only the chat application has an icon.
class PrivateAppListModelTest : public ::testing::Test {
  protected:
    std::string text(int row, Role role) const {
        return model.index(row).data(static_cast<int>(role)).toString().toStdString();
    }

    void countSignals() {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(&model, &PrivateAppListModel::countChanged, [this] { ++countChanges; });
    }

    int resets = 0;
    int countChanges = 0;
    std::vector<std::string> iconLookups;
    PrivateAppListModel model{[this](const std::string& bundleID) {
        iconLookups.push_back(bundleID);
        return bundleID == "org.chat" ? QStringLiteral("image://velvane/appicon/org.chat")
                                      : QString();
    }};
};

TEST_F(PrivateAppListModelTest, EveryRowHasItsApplicationsRoles) {
    model.setRows(kRows);
    const QHash<int, QByteArray> expectedRoles = {
        {static_cast<int>(Role::bundleID), "bundleID"},
        {static_cast<int>(Role::name), "name"},
        {static_cast<int>(Role::iconSource), "iconSource"},
        {static_cast<int>(Role::visibility), "visibility"}};
    EXPECT_EQ(model.roleNames(), expectedRoles);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.count(), 3);

    struct Expected {
        const char* bundleID;
        const char* name;
        const char* iconSource;
        const char* visibility;
    };
    const std::vector<Expected> rows = {
        {"org.chat", "Chat", "image://velvane/appicon/org.chat", "visible"},
        {"org.bank", "Bank", "", "hidden"},
        {"org.notes", "Notes", "", "notRunning"},
    };
    for (int row = 0; row < 3; ++row) {
        const Expected& e = rows[static_cast<std::size_t>(row)];
        EXPECT_EQ(text(row, Role::bundleID), e.bundleID) << row;
        EXPECT_EQ(text(row, Role::name), e.name) << row;
        EXPECT_EQ(text(row, Role::iconSource), e.iconSource) << row;
        EXPECT_EQ(text(row, Role::visibility), e.visibility) << row;
    }
    EXPECT_FALSE(model.index(0).data(Qt::DisplayRole).isValid()) << "only the named roles";
    EXPECT_EQ(model.rowCount(model.index(0)), 0) << "a list has no children";
}

TEST_F(PrivateAppListModelTest, NewRowsReplaceTheListedOnes) {
    countSignals();
    model.setRows(kRows);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(countChanges, 1);

    std::vector<PrivateAppRow> changed = kRows;
    changed[1].visibility = PrivateAppVisibility::visible;
    model.setRows(changed);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(countChanges, 1) << "as many rows as before";
    EXPECT_EQ(text(1, Role::visibility), "visible");

    model.setRows({kRows[2]});
    EXPECT_EQ(resets, 3);
    EXPECT_EQ(countChanges, 2);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(text(0, Role::bundleID), "org.notes");

    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(countChanges, 3);
}

TEST_F(PrivateAppListModelTest, TheSameRowsChangeNothing) {
    model.setRows(kRows);
    countSignals();
    iconLookups.clear();
    model.setRows(kRows);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(countChanges, 0);
    EXPECT_TRUE(iconLookups.empty());
}

TEST_F(PrivateAppListModelTest, IconsAreLookedUpOnlyForTheRowsAskedForOnceEach) {
    model.setRows(kRows);
    EXPECT_TRUE(iconLookups.empty()) << "no row was asked for yet";
    for (int i = 0; i < 3; ++i) {
        (void)text(2, Role::iconSource);
        (void)text(0, Role::iconSource);
        (void)text(0, Role::name);
    }
    EXPECT_EQ(iconLookups, (std::vector<std::string>{"org.notes", "org.chat"}));

    std::vector<PrivateAppRow> changed = kRows;
    changed[0].visibility = PrivateAppVisibility::hidden;
    model.setRows(changed);
    EXPECT_EQ(text(0, Role::iconSource), "image://velvane/appicon/org.chat");
    EXPECT_EQ(iconLookups, (std::vector<std::string>{"org.notes", "org.chat", "org.chat"}))
        << "new rows are looked up again";
}

}  // namespace
}  // namespace velvane
