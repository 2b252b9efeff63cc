/*
 * Checks the sheet that tells what others would see if the screen were shared now: its issue
 * lines, their tints, the score and the layout in both reading directions. Tests set up a state
 * through the harness, by preferences, running apps, desktop files or the privacy mode callback,
 * then refresh the panel and only afterwards show the sheet and read its items by object name. One
 * test fixes the issues while the sheet is open, another shows the panel anew, and a derived
 * fixture repeats the score line for several languages.
 */
#include <QQuickItem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// The sheet on its own, 360 wide, as the panel presents it.
class TestShareViewTest : public ::testing::Test {
  protected:
    // May be called again within a test to switch the language.
    void showSheet(const QString& lang = "en") {
        panel.model.setLang(lang);
        panel.showTestShare();
    }

    // The labels between the title and the score line, top to bottom.
    std::vector<std::string> lines() {
        std::vector<std::pair<double, std::string>> found;
        collect(panel.view->contentItem(), found);
        // Pairs sort by scene height first, so the order on screen counts and not the order of the
        // item tree: "Desktop" at 90 comes after "Private apps" at 60. Equal heights fall back to
        // the text.
        std::sort(found.begin(), found.end());
        std::vector<std::string> texts;
        for (const auto& line : found) {
            texts.push_back(line.second);
        }
        return texts;
    }

    testing::PanelHarness panel;

  private:
    // Walks the whole item tree, adding to `found`. An item's visibility includes that of its
    // parents, so lines inside a hidden container are left out.
    static void collect(QQuickItem* item, std::vector<std::pair<double, std::string>>& found) {
        const QString name = item->objectName();
        if (item->isVisible() &&
            (name == QLatin1String("testShareReady") || name.startsWith(QLatin1String("issue-")))) {
            found.emplace_back(item->mapToScene({0, 0}).y(), textOf(item).toStdString());
        }
        for (QQuickItem* child : item->childItems()) {
            collect(child, found);
        }
    }
};

TEST_F(TestShareViewTest, WithoutIssuesOnlyTheReadyLineIsShown) {
    // Left as the harness sets them, the notification check and privacy mode yield a
    // "Notifications" line, as the next test shows.
    panel.changePreferences([](Preferences& p) { p.checkNotifications = false; });
    panel.coordinator.isPrivacyModeActive = [] { return true; };
    panel.refresh();
    showSheet();

    EXPECT_EQ(textOf(panel.item("testShareTitle")),
              QString::fromUtf8("If you shared your screen right now…"));
    EXPECT_EQ(lines(), std::vector<std::string>{"You're ready."});
    QQuickItem* ready = panel.item("testShareReady");
    EXPECT_EQ(ready->property("symbol").toString(), "checkmark.seal");
    EXPECT_EQ(tintOf(ready), kGreen);
    EXPECT_EQ(textOf(panel.item("testShareScore")), "Embarrassment Score: 0/100");
    EXPECT_EQ(panel.view->rootObject()->width(), 360);
}

TEST_F(TestShareViewTest, DangerIssuesAreRedAndOthersYellow) {
    panel.changePreferences([](Preferences& p) { p.targetApps = {{"org.chat", "Chat"}}; });
    // The bundle ID has to match the target app set above, or the app would not count as private.
    panel.workspace.launch({.bundleID = "org.chat", .processID = 3});
    panel.putOnDesktop("notes.txt");
    panel.refresh();
    showSheet();

    EXPECT_EQ(lines(), (std::vector<std::string>{"Private apps", "Desktop", "Notifications"}));
    EXPECT_EQ(tintOf(panel.item("issue-privateApps")), kRed);
    EXPECT_EQ(tintOf(panel.item("issue-desktop")), kYellow);
    EXPECT_EQ(tintOf(panel.item("issue-notifications")), kYellow);
    EXPECT_EQ(panel.item("issue-desktop")->property("symbol").toString(),
              "exclamationmark.triangle");
    // Takes the number from the model, so the test checks the wording and not how issues are
    // weighed.
    EXPECT_EQ(textOf(panel.item("testShareScore")),
              QStringLiteral("Embarrassment Score: %1/100").arg(panel.model.score()));
}

TEST_F(TestShareViewTest, FixingKeepsTheSheetAndFollowsTheNewState) {
    panel.changePreferences([](Preferences& p) { p.targetApps = {{"org.chat", "Chat"}}; });
    panel.workspace.launch({.bundleID = "org.chat", .processID = 3});
    bool privacyMode = false;
    panel.coordinator.isPrivacyModeActive = [&] { return privacyMode; };
    // Plays the part of whatever carries out the fix. A lambda connected without a context object
    // runs directly within the emit, so the state has changed and been refreshed by the time the
    // signal returns.
    QObject::connect(&panel.model, &ReadinessPanelModel::fixEverythingRequested, [&] {
        panel.workspace.setHidden("org.chat", 3, true);
        privacyMode = true;
        panel.refresh();
    });
    panel.refresh();
    panel.show();
    QObject* root = panel.view->rootObject();
    root->setProperty("showingTestShare", true);
    panel.render();
    ASSERT_TRUE(panel.item("testShareView")->isVisible());
    ASSERT_TRUE(panel.find("issue-privateApps")->isVisible());

    panel.click(panel.item("testShareFixButton"));
    EXPECT_TRUE(root->property("showingTestShare").toBool());
    EXPECT_TRUE(panel.item("testShareView")->isVisible());
    // The fixed issue's line must be gone, not just hidden, while the notification line stays: the
    // sheet follows the new state and isn't simply emptied.
    EXPECT_EQ(panel.find("issue-privateApps"), nullptr);
    EXPECT_NE(panel.find("issue-notifications"), nullptr);
}

TEST_F(TestShareViewTest, ArabicIsLaidOutRightToLeft) {
    showSheet("ar");
    // The horizontal centre of an item in the scene; 180 is the middle of the sheet, which is 360
    // wide.
    const auto centre = [&](const char* name) {
        QQuickItem* item = panel.item(name);
        return item->mapToScene({item->width() / 2, 0}).x();
    };
    EXPECT_GT(centre("testShareFixButton"), 180);
    EXPECT_LT(centre("testShareOkButton"), 180);
    EXPECT_EQ(textOf(panel.item("testShareOkButton")), "OK");

    // Going back to English shows that the mirroring is undone when the language changes.
    showSheet("en");
    EXPECT_LT(centre("testShareFixButton"), 180);
    EXPECT_GT(centre("testShareOkButton"), 180);
}

TEST_F(TestShareViewTest, ANewPanelStartsWithTheSheetClosed) {
    panel.show();
    panel.view->rootObject()->setProperty("showingTestShare", true);
    panel.render();
    ASSERT_TRUE(panel.item("testShareView")->isVisible());

    panel.show();
    EXPECT_FALSE(panel.view->rootObject()->property("showingTestShare").toBool());
    QQuickItem* sheet = panel.find("testShareView");
    // The sheet may be absent or present but hidden; the null test has to come first.
    EXPECT_TRUE(sheet == nullptr || !sheet->isVisible());
}

// The score line in each language's own punctuation: French sets a narrow no-break space before
// the colon, Chinese a full-width colon, Arabic isolates the number.
struct ScoreLineCase {
    const char* lang;
    // UTF-8, compared character for character, so invisible marks count as well.
    const char* line;
};

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScoreLineTest : public TestShareViewTest,
                      public ::testing::WithParamInterface<ScoreLineCase> {};

TEST_P(ScoreLineTest, WritesTheScoreInTheLanguagesPunctuation) {
    // The same issue-free state as in the first test, so the score is 0 in each language and only
    // the wording differs.
    panel.changePreferences([](Preferences& p) { p.checkNotifications = false; });
    panel.coordinator.isPrivacyModeActive = [] { return true; };
    panel.refresh();
    showSheet(GetParam().lang);

    EXPECT_EQ(textOf(panel.item("testShareScore")), QString::fromUtf8(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScoreLineTest,
                         ::testing::Values(ScoreLineCase{"en", "Embarrassment Score: 0/100"},
                                           ScoreLineCase{"fr", "Score d'embarras\u202F: 0/100"},
                                           ScoreLineCase{"zh", "尴尬指数：0/100"},
                                           ScoreLineCase{"ar", "مؤشر الإحراج: \u20680\u2069/100"}),
                         [](const auto& named) { return std::string(named.param.lang); });

}  // namespace
}  // namespace velvane
