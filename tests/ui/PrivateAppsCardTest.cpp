#include <QQuickItem>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fakes/ManualSerialQueue.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/ui/ItemProperties.h"
#include "tests/ui/NamedColours.h"
#include "tests/ui/PanelHarness.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

using testing::kGray;
using testing::kGreen;
using testing::kOrange;
using testing::kRed;
using testing::kSecondary;
using testing::kYellow;
using testing::textOf;
using testing::tintOf;

class PrivateAppsCardTest : public ::testing::Test {
  protected:
    void setPrivateApps(std::vector<TargetApp> apps) {
        panel.changePreferences([&](Preferences& p) { p.targetApps = apps; });
    }

    void install(const std::vector<std::pair<std::string, std::string>>& apps) {
        std::vector<InstalledApplication> installed;
        for (const auto& [id, name] : apps) {
            installed.push_back({.bundleID = id, .name = name});
        }
        panel.workspace.setInstalled(installed);
    }

    QQuickItem* in(const QString& scope, const QString& name) {
        return testing::PanelHarness::findIn(panel.item(scope), name);
    }

    // The names the editor lists, current applications first.
    std::vector<std::string> editorNames() {
        panel.render();
        std::vector<std::pair<double, std::string>> rows;
        collectRows(panel.item("appEditor"), rows);
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (const auto& row : rows) {
            names.push_back(row.second);
        }
        return names;
    }

    void typeQuery(const QString& query) {
        QQuickItem* field = panel.item("searchText");
        field->forceActiveFocus();
        for (const QChar letter : query) {
            QTest::keyClick(panel.view.get(), letter.toLatin1());
        }
        panel.render();
    }

    // The divider between the current applications and the offered ones, made with the first
    // offered row only when both parts have rows.
    bool dividerShown() {
        panel.render();
        const QQuickItem* divider = panel.find("editorDivider");
        return divider != nullptr && divider->isVisible();
    }

    // The rows the view has made, whose object names start with the prefix.
    int madeRows(const QString& prefix) {
        panel.render();
        int count = 0;
        countNamed(panel.view->contentItem(), prefix, count);
        return count;
    }

    testing::PanelHarness panel;

  private:
    static void countNamed(QQuickItem* item, const QString& prefix, int& count) {
        if (item->objectName().startsWith(prefix)) {
            ++count;
        }
        for (QQuickItem* child : item->childItems()) {
            countNamed(child, prefix, count);
        }
    }

    static void collectRows(QQuickItem* item, std::vector<std::pair<double, std::string>>& rows) {
        const QString name = item->objectName();
        if (item->isVisible() && (name.startsWith(QLatin1String("currentApp-")) ||
                                  name.startsWith(QLatin1String("catalogApp-")))) {
            const QString label = textOf(testing::PanelHarness::findIn(item, "appName"));
            rows.emplace_back(item->mapToScene({0, 0}).y(),
                              (name.startsWith(QLatin1String("current")) ? "current:" : "add:") +
                                  label.toStdString());
        }
        for (QQuickItem* child : item->childItems()) {
            collectRows(child, rows);
        }
    }
};

TEST_F(PrivateAppsCardTest, ARunningAppIsRedAndAStoppedOneSaysSo) {
    setPrivateApps({{"org.chat", "Chat"}, {"org.bank", "Bank"}});
    panel.workspace.launch({.bundleID = "org.chat", .processID = 3});
    panel.refresh();
    panel.show();

    QQuickItem* status = panel.item("privateAppsStatus");
    EXPECT_EQ(textOf(status), "1 visible");
    EXPECT_EQ(status->property("symbol").toString(), "exclamationmark.triangle.fill");
    EXPECT_EQ(tintOf(status), kOrange);

    QQuickItem* chatMark = in("privateApp-org.chat", "visibilityMark");
    EXPECT_TRUE(chatMark->isVisible());
    EXPECT_EQ(textOf(chatMark), "Visible");
    EXPECT_EQ(tintOf(chatMark), kRed);
    EXPECT_FALSE(in("privateApp-org.chat", "notRunningMark")->isVisible());

    QQuickItem* bankMark = in("privateApp-org.bank", "notRunningMark");
    EXPECT_TRUE(bankMark->isVisible());
    EXPECT_EQ(textOf(bankMark), "Not running");
    EXPECT_EQ(testing::eightBit(bankMark->property("color").value<QColor>()), kSecondary);
    EXPECT_FALSE(in("privateApp-org.bank", "visibilityMark")->isVisible());
    EXPECT_TRUE(in("privateApp-org.bank", "appIconPlaceholder")->isVisible())
        << "an application the system does not know has no icon";
}

TEST_F(PrivateAppsCardTest, AppsHiddenByPrivacyModeAreGreenAndTheChipRestores) {
    int restores = 0;
    QObject::connect(&panel.model, &ReadinessPanelModel::restoreRequested, [&] { ++restores; });
    setPrivateApps({{"org.chat", "Chat"}, {"org.mail", "Mail"}});
    panel.workspace.launch({.bundleID = "org.chat", .isHidden = true, .processID = 3});
    panel.workspace.launch({.bundleID = "org.mail", .isHidden = true, .processID = 4});
    panel.coordinator.isPrivacyModeActive = [] { return true; };
    panel.refresh();
    panel.show();

    QQuickItem* status = panel.item("privateAppsStatus");
    EXPECT_EQ(textOf(status), "You're ready.");
    EXPECT_EQ(tintOf(status), kGreen);
    for (const char* row : {"privateApp-org.chat", "privateApp-org.mail"}) {
        QQuickItem* mark = in(row, "visibilityMark");
        EXPECT_EQ(textOf(mark), "Hidden") << row;
        EXPECT_EQ(tintOf(mark), kGreen) << row;
    }
    QQuickItem* chip = panel.item("privateAppsChip");
    EXPECT_EQ(textOf(chip), "Restore");
    EXPECT_EQ(chip->property("symbol").toString(), "eye");
    panel.click(chip);
    EXPECT_EQ(restores, 1);
}

TEST_F(PrivateAppsCardTest, WithoutPrivateAppsTheHintReplacesTheList) {
    int hides = 0;
    QObject::connect(&panel.model, &ReadinessPanelModel::hidePrivateAppsRequested,
                     [&] { ++hides; });
    panel.show();

    EXPECT_TRUE(panel.item("privateAppsHint")->isVisible());
    EXPECT_FALSE(panel.item("privateAppsList")->isVisible());
    EXPECT_NE(testing::PanelHarness::textIn(panel.item("privateAppsHint"),
                                            "Add private apps in Settings."),
              nullptr);
    EXPECT_EQ(textOf(panel.item("privateAppsStatus")), "You're ready.");
    QQuickItem* chip = panel.item("privateAppsChip");
    EXPECT_EQ(textOf(chip), "Hide Private Apps");
    EXPECT_EQ(chip->property("symbol").toString(), "eye.slash");
    EXPECT_TRUE(panel.item("editAppsButton")->isVisible());
    panel.click(chip);
    EXPECT_EQ(hides, 1);
}

TEST_F(PrivateAppsCardTest, TheQueryFiltersOnlyTheCatalogIgnoringCase) {
    setPrivateApps({{"org.chat", "Chat"}});
    install({{"org.browser", "Web Browser"},
             {"org.chat", "Chat"},
             {"org.notes", "Notes"},
             {"org.weather", "Weather"}});
    panel.refresh();
    panel.show();
    panel.click(panel.item("editAppsButton"));
    ASSERT_TRUE(panel.item("appEditor")->isVisible());
    EXPECT_FALSE(panel.item("privateAppsList")->isVisible());
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Chat", "add:Notes", "add:Weather",
                                                       "add:Web Browser"}))
        << "an application already private is never offered";
    EXPECT_TRUE(dividerShown());
    EXPECT_FALSE(panel.item("clearSearchButton")->isVisible());

    typeQuery("WE");
    EXPECT_EQ(editorNames(),
              (std::vector<std::string>{"current:Chat", "add:Weather", "add:Web Browser"}));
    typeQuery("b b");  // "web b": only the browser
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Chat", "add:Web Browser"}));

    panel.click(panel.item("clearSearchButton"));
    EXPECT_EQ(panel.view->rootObject()->property("appQuery").toString(), QString());
    typeQuery("chat");
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Chat"}))
        << "the current applications stay; the catalog part is empty";
    EXPECT_FALSE(dividerShown());
}

TEST_F(PrivateAppsCardTest, AddingTheLastEntryRemovesTheDividerAndBackKeepsTheAdditions) {
    install({{"org.notes", "Notes"}, {"org.weather", "Weather"}});
    panel.show();
    panel.click(panel.item("editAppsButton"));
    EXPECT_FALSE(dividerShown()) << "no current applications yet";

    panel.click(in("catalogApp-org.weather", "addButton"));
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Weather", "add:Notes"}));
    EXPECT_TRUE(dividerShown());
    panel.click(in("catalogApp-org.notes", "addButton"));
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Weather", "current:Notes"}));
    EXPECT_FALSE(dividerShown());

    panel.click(panel.item("editorBackButton"));
    EXPECT_FALSE(panel.item("appEditor")->isVisible());
    EXPECT_NE(panel.find("privateApp-org.weather"), nullptr);
    EXPECT_NE(panel.find("privateApp-org.notes"), nullptr);
    const auto stored = panel.store.load().targetApps;
    EXPECT_EQ(stored, (std::vector<TargetApp>{{"org.weather", "Weather"}, {"org.notes", "Notes"}}));
}

TEST_F(PrivateAppsCardTest, RemovingPutsAnInstalledAppBackInItsCatalogPlace) {
    setPrivateApps({{"org.notes", "Notes"}, {"org.gone", "Gone"}});
    install({{"org.atlas", "Atlas"}, {"org.notes", "Notes"}, {"org.zebra", "Zebra"}});
    panel.show();
    panel.click(panel.item("editAppsButton"));

    panel.click(in("currentApp-org.notes", "removeButton"));
    EXPECT_EQ(editorNames(),
              (std::vector<std::string>{"current:Gone", "add:Atlas", "add:Notes", "add:Zebra"}));
    panel.click(in("currentApp-org.gone", "removeButton"));
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"add:Atlas", "add:Notes", "add:Zebra"}))
        << "an application that is not installed is gone for good";
}

TEST_F(PrivateAppsCardTest, ANewPanelOpensInListMode) {
    setPrivateApps({{"org.chat", "Chat"}});
    panel.show();
    panel.click(panel.item("editAppsButton"));
    ASSERT_TRUE(panel.item("appEditor")->isVisible());

    panel.show();
    EXPECT_EQ(panel.find("appEditor"), nullptr);
    EXPECT_TRUE(panel.item("privateAppsList")->isVisible());
    EXPECT_TRUE(panel.item("editAppsButton")->isVisible());
}

std::string numbered(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%04d", prefix, number);
    return text;
}

TEST_F(PrivateAppsCardTest, RowIconsComeFromTheInstalledAppsAsLastReadWithoutListingThem) {
    testing::TemporaryDirectory folder;
    const auto iconFile = folder.path() / "app.svg";
    std::ofstream(iconFile)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"/>)";
    std::vector<TargetApp> apps;
    std::vector<InstalledApplication> installed;
    for (int i = 0; i < 20; ++i) {
        apps.push_back({numbered("org.app", i), numbered("App ", i)});
        installed.push_back({numbered("org.app", i), numbered("App ", i), iconFile.string(), ""});
    }
    setPrivateApps(apps);
    panel.workspace.setInstalled(installed);
    panel.refresh();
    panel.show();
    panel.render();

    QQuickItem* icon = in("privateApp-org.app0000", "appIconImage");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(icon->property("source").toString().isEmpty());
    EXPECT_EQ(panel.workspace.installedListings(), 0)
        << "the icons are looked up by identifier, not by listing every installed application";
}

TEST_F(PrivateAppsCardTest, LongListsMakeRowsOnlyForWhatIsOnScreen) {
    std::vector<TargetApp> apps;
    for (int i = 0; i < 3000; ++i) {
        apps.push_back({numbered("org.private", i), numbered("Private ", i)});
    }
    std::vector<InstalledApplication> installed;
    for (int i = 0; i < 5000; ++i) {
        installed.push_back(
            {.bundleID = numbered("org.installed", i), .name = numbered("Installed ", i)});
    }
    setPrivateApps(apps);
    panel.workspace.setInstalled(installed);
    panel.refresh();
    panel.show();
    const int listRows = madeRows("privateApp-");
    EXPECT_GT(listRows, 0);
    EXPECT_LT(listRows, 60);
    EXPECT_NE(panel.find("privateApp-org.private0000"), nullptr);
    EXPECT_EQ(panel.find("privateApp-org.private2999"), nullptr);

    panel.click(panel.item("editAppsButton"));
    const int editorRows = madeRows("currentApp-") + madeRows("catalogApp-");
    EXPECT_GT(editorRows, 0);
    EXPECT_LT(editorRows, 60);
    EXPECT_EQ(panel.find("catalogApp-org.installed4999"), nullptr);
}

TEST_F(PrivateAppsCardTest, TheEditorReadsTheInstalledAppsOnTheCatalogQueue) {
    testing::ManualSerialQueue catalogQueue;
    panel.model.catalogQueue = &catalogQueue;
    setPrivateApps({{"org.chat", "Chat"}});
    install({{"org.chat", "Chat"}, {"org.notes", "Notes"}});
    panel.show();
    panel.click(panel.item("editAppsButton"));
    EXPECT_EQ(panel.workspace.installedListings(), 0) << "not on the GUI thread";
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Chat"}));

    EXPECT_EQ(catalogQueue.runAll(), 1u);
    EXPECT_EQ(panel.workspace.installedListings(), 1);
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Chat"}))
        << "the list changes on the GUI thread";
    panel.mainQueue.runDue();
    EXPECT_EQ(editorNames(), (std::vector<std::string>{"current:Chat", "add:Notes"}));
}

}  // namespace
}  // namespace velvane
