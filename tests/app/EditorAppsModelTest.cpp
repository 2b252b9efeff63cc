/*
 * Checks the one list the editor shows, which joins the private applications to the installed ones
 * that are not private and match the query. The fixture chains the models: the installed list
 * feeds the filter of available applications, and the editor joins that filter to the private
 * list. A test changes the sources and then reads the joined rows back as plain strings, so order,
 * content and icon address are compared together.
 */
#include <QHash>
#include <QString>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/AvailableAppsModel.h"
#include "Velvane/panel/EditorAppsModel.h"
#include "Velvane/panel/InstalledAppListModel.h"
#include "Velvane/panel/PrivateAppListModel.h"

namespace velvane {
namespace {

QString iconOf(const std::string& bundleID) {
    return QStringLiteral("image://velvane/appicon/") + QString::fromStdString(bundleID);
}

// The editor's one list over the private applications and the installed ones still offered.
class EditorAppsModelTest : public ::testing::Test {
  protected:
    EditorAppsModelTest() {
        available.setSourceModel(&installed);
        // The order of these two calls is the order of the rows: private applications come first
        // because their model is added first.
        editor.addSourceModel(&privateApps);
        editor.addSourceModel(&available);
    }

    // Gives both halves the same private set. The filter learns of private applications only
    // through its own set of IDs, so without the second call org.chat would appear twice, once as
    // private and once as offered.
    void show(const std::vector<PrivateAppRow>& rows) {
        std::set<QString> ids;
        for (const PrivateAppRow& row : rows) {
            ids.insert(QString::fromStdString(row.bundleID));
        }
        privateApps.setRows(rows);
        available.setPrivateBundleIDs(std::move(ids));
    }

    // Each row as its view reads it: by role name.
    std::vector<std::string> rows() const {
        // Looks the role numbers up by name, as a view does, so the tests do not depend on their
        // values.
        const QHash<int, QByteArray> roles = editor.roleNames();
        std::vector<std::string> result;
        for (int row = 0; row < editor.rowCount(); ++row) {
            const QModelIndex index = editor.index(row, 0);
            result.push_back(index.data(roles.key("bundleID")).toString().toStdString() + " " +
                             index.data(roles.key("name")).toString().toStdString() + " " +
                             index.data(roles.key("iconSource")).toString().toStdString());
        }
        return result;
    }

    // The sources are declared before the models that point at them, so they are destroyed after
    // them.
    PrivateAppListModel privateApps{iconOf};
    InstalledAppListModel installed{iconOf};
    AvailableAppsModel available;
    EditorAppsModel editor;
};

TEST_F(EditorAppsModelTest, NamesTheRolesOfItsListsForTheViews) {
    const QHash<int, QByteArray> roles = editor.roleNames();
    for (const char* name : {"bundleID", "name", "iconSource"}) {
        EXPECT_TRUE(roles.values().contains(name)) << name;
    }
}

TEST_F(EditorAppsModelTest, ListsThePrivateAppsThenTheOfferedOnes) {
    installed.setEntries({{"org.atlas", "Atlas"}, {"org.chat", "Chat"}, {"org.notes", "Notes"}});
    show({{"org.chat", "Chat", PrivateAppVisibility::visible}});
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "org.chat Chat image://velvane/appicon/org.chat",
                          "org.atlas Atlas image://velvane/appicon/org.atlas",
                          "org.notes Notes image://velvane/appicon/org.notes",
                      }));

    // With Chat and Notes private only Atlas is still offered, and "zzz" does not match it, so
    // just the two private rows remain.
    show({{"org.chat", "Chat", PrivateAppVisibility::visible},
          {"org.notes", "Notes", PrivateAppVisibility::notRunning}});
    available.setQuery(QStringLiteral("zzz"));
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "org.chat Chat image://velvane/appicon/org.chat",
                          "org.notes Notes image://velvane/appicon/org.notes",
                      }))
        << "the query filters only the offered part";
}

}  // namespace
}  // namespace velvane
