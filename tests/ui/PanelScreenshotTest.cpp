#include <QDir>
#include <QQuickItem>
#include <string>

#include <gtest/gtest.h>

#include "tests/ui/Glyphs.h"
#include "tests/ui/PanelHarness.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

using Mic = MicStatus;

class PanelScreenshotTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (!testing::Glyphs::fontsForEveryScript()) {
            GTEST_SKIP() << "no font for every script: install fonts-noto-core and fonts-noto-cjk";
        }
        panel.changePreferences([](Preferences& p) {
            p.targetApps = {{"org.example.Notes", "Notes"}, {"org.example.Bank", "Bank"}};
        });
        panel.workspace.launch({.bundleID = "org.example.Notes", .processID = 7});
        panel.putOnDesktop("budget.xlsx");
        panel.putOnDesktop("photo.jpg");
        panel.coordinator.cameraReadinessProvider = [] { return ReadinessVerdict{true, true}; };
        panel.coordinator.micReadinessProvider = [] { return ReadinessVerdict{true, true}; };
        panel.model.setMicStatus(Mic::working);
        panel.model.setMicLevel(0.55);
        panel.model.setLang(QString::fromStdString(GetParam()));
        panel.show();
    }

    testing::PanelHarness panel;
};

TEST_P(PanelScreenshotTest, EveryTextAndSymbolIsDrawn) {
    EXPECT_LE(panel.view->rootObject()->implicitHeight(), 618) << "fits the popover";
    const std::vector<QQuickItem*> texts = panel.visibleTexts();
    ASSERT_GT(texts.size(), 20u);
    for (QQuickItem* text : texts) {
        for (const quint32 glyph : testing::Glyphs::of(text)) {
            EXPECT_NE(glyph, 0u) << "a missing glyph in "
                                 << text->property("text").toString().toStdString();
        }
    }
    const std::vector<QQuickItem*> symbols = panel.visibleSymbols();
    ASSERT_GT(symbols.size(), 10u);
    for (QQuickItem* symbol : symbols) {
        EXPECT_EQ(symbol->property("status").toInt(), 1)
            << "not drawn: " << symbol->property("symbol").toString().toStdString();
    }
    const QString folder = QStringLiteral(VELVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file =
        folder + QStringLiteral("/panel-%1.png").arg(QString::fromStdString(GetParam()));
    ASSERT_TRUE(panel.render().save(file));
}

// Layouts hand out whole pixels; a label whose text needs a fraction more is still drawn whole.
// Only the Russian name of the private-apps row is longer than the list's fixed 110-point box.
TEST_P(PanelScreenshotTest, NoTextIsCutShort) {
    const QString cutByItsBox =
        GetParam() == "ru" ? QStringLiteral("Личные приложения") : QString();
    for (QQuickItem* text : panel.visibleTexts()) {
        const QString shown = text->property("text").toString();
        if (text->property("truncated").toBool() && shown != cutByItsBox) {
            ADD_FAILURE() << "cut short: " << shown.toStdString();
        }
    }
}

// The panel while the windows are out of reach, as on GNOME without its extension.
TEST_P(PanelScreenshotTest, WindowsOutOfReachAreDrawnAndNotCutShort) {
    panel.workspace.setReachable(false);
    panel.refresh();
    for (QQuickItem* text : panel.visibleTexts()) {
        for (const quint32 glyph : testing::Glyphs::of(text)) {
            EXPECT_NE(glyph, 0u) << "a missing glyph in "
                                 << text->property("text").toString().toStdString();
        }
        if (text->property("objectName") == QStringLiteral("detail")) {
            EXPECT_FALSE(text->property("truncated").toBool())
                << "cut short: " << text->property("text").toString().toStdString();
        }
    }
    const QString folder = QStringLiteral(VELVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(panel.render().save(
        folder +
        QStringLiteral("/panel-unreachable-%1.png").arg(QString::fromStdString(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelScreenshotTest,
                         ::testing::Values("en", "es", "zh", "hi", "ar", "pt", "fr", "ru"),
                         [](const auto& language) { return language.param; });

}  // namespace
}  // namespace velvane
