/*
 * Drives the onboarding wizard through a table of scenes in eight languages, checks the layout of
 * the texts it shows and saves a picture of each scene. Every scene gets a new harness: files are
 * put in its desktop folder, the scene's first hook sets up the harness, the wizard starts at the
 * chosen step, and the second hook acts on the running wizard. Only then are the visible texts
 * measured, in scene coordinates. A second test follows the same path to the summary and reads the
 * file count there.
 */
#include <QQuickItem>
#include <QRectF>
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/ui/Glyphs.h"
#include "tests/ui/WizardHarness.h"

namespace velvane {
namespace {

// Whether the text item's font, with its fallbacks, has a glyph for every character.
bool everyGlyphDrawn(QQuickItem* text) {
    const std::vector<quint32> glyphs = testing::Glyphs::of(text);
    // Glyph index 0 is the font's "missing glyph" box, so a single zero means some character could
    // not be drawn. A text with no glyphs passes.
    return std::find(glyphs.begin(), glyphs.end(), 0u) == glyphs.end();
}

// Maps the item's own box to scene coordinates, so that items with different parents can be
// compared with each other and with the content area.
QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// One picture of the wizard: where it starts and what happens before the picture is taken.
struct Scene {
    // Becomes the first part of the picture's name, as in "welcome-en", so two scenes with the
    // same name would share one picture name.
    const char* name;
    OnboardingStep step;
    // Runs before the wizard starts, so the state it sets is already there for the first step.
    // Either hook may be null and is then skipped.
    std::function<void(testing::WizardHarness&)> before;
    std::function<void(testing::WizardHarness&)> after;
};

void pressAllow(testing::WizardHarness& wizard) {
    wizard.click(wizard.primaryButton());
    wizard.settle();
}

const Scene kScenes[] = {
    {"welcome", OnboardingStep::welcome(), nullptr, nullptr},
    {"compatibility", OnboardingStep::compatibility(),
     [](testing::WizardHarness& wizard) {
         wizard.workspace.setInstalled({{.bundleID = "us.zoom.Zoom", .name = "Zoom"},
                                        {.bundleID = "google-chrome", .name = "Chrome"}});
     },
     nullptr},
    {"compatibility-unsupported", OnboardingStep::compatibility(),
     [](testing::WizardHarness& wizard) { wizard.system.level = 13; }, nullptr},
    {"desktop", OnboardingStep::permission(PermissionKind::desktop), nullptr, nullptr},
    {"desktop-granted", OnboardingStep::permission(PermissionKind::desktop), nullptr, pressAllow},
    {"microphone", OnboardingStep::permission(PermissionKind::microphone),
     [](testing::WizardHarness& wizard) { wizard.microphone.setLevel(0.6); }, pressAllow},
    {"microphone-denied", OnboardingStep::permission(PermissionKind::microphone),
     [](testing::WizardHarness& wizard) {
         wizard.microphone.setAuthorization(AudioAuthorizationStatus::denied);
     },
     pressAllow},
    {"camera", OnboardingStep::permission(PermissionKind::camera), nullptr, nullptr},
    {"camera-denied", OnboardingStep::permission(PermissionKind::camera),
     [](testing::WizardHarness& wizard) {
         wizard.camera.setAuthorization(CameraAuthorizationStatus::denied);
     },
     pressAllow},
    {"summary", OnboardingStep::permission(PermissionKind::desktop), nullptr,
     [](testing::WizardHarness& wizard) {
         // The first step is passed through its button, the others directly on the view model, so
         // a render is needed before the texts are read.
         pressAllow(wizard);
         for (int i = 0; i < 3; ++i) {
             wizard.vm->advance();
         }
         wizard.render();
     }},
};

class WizardScreenshotTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, so a machine without the fonts reports a
        // skip and not false missing glyphs.
        if (!testing::Glyphs::fontsForEveryScript()) {
            GTEST_SKIP() << "no font for every script: install fonts-noto-core and fonts-noto-cjk";
        }
    }
};

// In every language every step shows each text whole, inside the padded content, clear of the
// other texts, in glyphs the fonts have; the picture of each is written to the build folder.
TEST_P(WizardScreenshotTest, EveryStepShowsItsTextsWhole) {
    // The content area spans 24 to 396 across and 24 to 436 down.
    const QRectF content(24, 24, 420 - 48, 460 - 48);
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        testing::WizardHarness wizard;
        for (int i = 0; i < 12; ++i) {
            // The temporary stream closes at the end of the statement, so all twelve files, file0
            // to file11, are on disk before the wizard starts.
            std::ofstream(wizard.desktopFolder.path() / ("file" + std::to_string(i))) << "x";
        }
        if (scene.before) {
            scene.before(wizard);
        }
        wizard.start(GetParam(), scene.step);
        if (scene.after) {
            scene.after(wizard);
        }
        const std::vector<QQuickItem*> texts = wizard.visibleTexts();
        ASSERT_FALSE(texts.empty());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QQuickItem* text = texts[i];
            const std::string shown = text->property("text").toString().toStdString();
            EXPECT_FALSE(text->property("truncated").toBool()) << "cut short: " << shown;
            EXPECT_LE(text->property("contentWidth").toDouble(), text->width() + 0.5)
                << "too wide: " << shown;
            EXPECT_LE(text->property("contentHeight").toDouble(), text->height() + 0.5)
                << "too high: " << shown;
            const QRectF rect = sceneRect(text);
            // Shrinking by half a unit forgives rounding: a left edge at 23.6 becomes 24.1 and
            // passes, one at 23.4 becomes 23.9 and fails.
            EXPECT_TRUE(content.contains(rect.adjusted(0.5, 0.5, -0.5, -0.5)))
                << "outside the content: " << shown;
            EXPECT_TRUE(everyGlyphDrawn(text)) << "a missing glyph in " << shown;
            // Starting at i + 1 compares each pair once and never a text with itself.
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(rect.adjusted(0.5, 0.5, -0.5, -0.5).intersects(sceneRect(texts[j])))
                    << shown << " overlaps " << texts[j]->property("text").toString().toStdString();
            }
        }
        if (QQuickItem* button = wizard.primaryButton()) {
            EXPECT_TRUE(content.contains(sceneRect(button))) << "the button is inside";
        }
        // The checks in the loop don't stop the test, so the picture is saved even when one of
        // them fails.
        wizard.saveScreenshot(std::string(scene.name) + "-" + GetParam());
    }
}

TEST_P(WizardScreenshotTest, TheSummaryWritesTheCountInDecimal) {
    testing::WizardHarness wizard;
    for (int i = 0; i < 12; ++i) {
        std::ofstream(wizard.desktopFolder.path() / ("file" + std::to_string(i))) << "x";
    }
    wizard.start(GetParam(), OnboardingStep::permission(PermissionKind::desktop));
    pressAllow(wizard);
    for (int i = 0; i < 3; ++i) {
        wizard.vm->advance();
    }
    wizard.render();
    const QString row = wizard.item(QStringLiteral("summaryDesktop"))->property("text").toString();
    // Twelve files must appear as the ASCII digits "12" in every language, so Arabic or Devanagari
    // digits would fail. The next check makes sure the "%@" placeholder was replaced.
    EXPECT_TRUE(row.contains(QLatin1String("12"))) << row.toStdString();
    EXPECT_FALSE(row.contains(QLatin1String("%@"))) << row.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, WizardScreenshotTest,
                         ::testing::Values("en", "es", "zh", "hi", "ar", "pt", "fr", "ru"),
                         [](const auto& language) { return language.param; });

}  // namespace
}  // namespace velvane
