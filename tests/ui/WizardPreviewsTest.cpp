/*
 * Checks two drawn parts of the onboarding wizard against exact geometry and colour. The level
 * meter is tested inside the running wizard: the fake microphone gets a level, the permission step
 * is started and its button clicked, and the bars are then measured. The desktop illustration is
 * tested by itself, in a small QML file written to a temporary folder and loaded into its own
 * view, with pixels sampled from the grabbed picture. Sample points and expected colours are
 * worked out from the 320 × 180 box.
 */
#include <QColor>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/panel/QmlModule.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/ui/NamedColours.h"
#include "tests/ui/UiPrinters.h"
#include "tests/ui/WizardHarness.h"

namespace velvane {
namespace {

// One microphone level and the number of bars, counted from the left index 0, that it should
// light.
struct LevelCase {
    const char* name;
    double level;
    int litBars;
};

class AudioLevelBarTest : public ::testing::TestWithParam<LevelCase> {};

// A bar is lit while i / 8 is below the level; its height is the view's height times
// min((0.1 i + 0.4) × level, 1), worked out in single precision, and never below 8.
TEST_P(AudioLevelBarTest, LightsAndRaisesTheBarsToTheLevel) {
    testing::WizardHarness wizard;
    wizard.microphone.setLevel(GetParam().level);
    wizard.start("en", OnboardingStep::permission(PermissionKind::microphone));
    wizard.click(wizard.primaryButton());
    // The click's results may wait on the main queue, so they are run before the meter is looked
    // up.
    wizard.settle();
    QQuickItem* meter = wizard.item(QStringLiteral("audioLevelBar"));
    ASSERT_TRUE(meter->isVisible());
    const double viewHeight = meter->height();
    // With more than 100 to work with, the lowest bar at half level is over 20 tall (0.4 × 0.5 =
    // 0.2), so the minimum of 8 applies only in the silent case.
    ASSERT_GT(viewHeight, 100);
    // Colour depends on the bar's position alone; an unlit bar keeps its colour and differs only
    // in opacity.
    const QColor colours[] = {testing::kGreen,  testing::kGreen,  testing::kGreen,
                              testing::kYellow, testing::kYellow, testing::kYellow,
                              testing::kOrange, testing::kOrange};
    double bottom = -1;
    for (int i = 0; i < 8; ++i) {
        QQuickItem* bar = testing::WizardHarness::findIn(
            meter, QStringLiteral("levelBar%1").arg(i).toLatin1().constData());
        ASSERT_NE(bar, nullptr);
        // At level 0.5, bar 7 gets (0.7 + 0.4) × 0.5 = 0.55 of the height. The sum stays in float
        // because the height is compared almost to the last bit, and the same sum in double would
        // differ by more than that.
        const float share = std::min(
            (static_cast<float>(i) * 0.1f + 0.4f) * static_cast<float>(GetParam().level), 1.0f);
        EXPECT_DOUBLE_EQ(bar->height(), std::max(8.0, viewHeight * share)) << "bar " << i;
        // At level 0.5, bar 3 is lit since 3/8 = 0.375 is below it, but bar 4 is not, since 4/8
        // equals the level. That makes four lit bars.
        EXPECT_EQ(bar->opacity(), i < GetParam().litBars ? 1.0 : 0.18) << "bar " << i;
        // The item's colour is cut to eight bits a channel before comparing, so a more precise
        // stored value does not count as a difference.
        EXPECT_EQ(testing::eightBit(bar->property("color").value<QColor>()), colours[i]);
        const double barBottom = bar->mapToItem(meter, QPointF(0, bar->height())).y();
        // The start value of -1 means that no bar has been measured yet; from then on each bar is
        // compared with the one before it.
        if (bottom >= 0) {
            EXPECT_EQ(barBottom, bottom) << "the bars stand on one line";
        }
        bottom = barBottom;
    }
    // The common base line is 14 above the view's lower edge, at 186 for a height of 200. A bar as
    // tall as the view therefore begins 14 above its top.
    EXPECT_EQ(bottom, viewHeight - 14);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Levels, AudioLevelBarTest,
                         ::testing::Values(LevelCase{"Silent", 0, 0}, LevelCase{"Half", 0.5, 4},
                                           LevelCase{"Full", 1, 8}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(AudioLevelBarFullTest, AtFullLevelTheLastTwoBarsTakeTheWholeHeight) {
    testing::WizardHarness wizard;
    wizard.microphone.setLevel(1);
    wizard.start("en", OnboardingStep::permission(PermissionKind::microphone));
    wizard.click(wizard.primaryButton());
    wizard.settle();
    QQuickItem* meter = wizard.item(QStringLiteral("audioLevelBar"));
    // Bar 7 would come to 1.1 of the height and is capped at 1; bar 6 reaches exactly 0.6 + 0.4 =
    // 1.
    EXPECT_EQ(testing::WizardHarness::findIn(meter, "levelBar7")->height(), meter->height());
    EXPECT_EQ(testing::WizardHarness::findIn(meter, "levelBar6")->height(), meter->height());
    // A tolerance is needed here because the view's 0.4 is in single precision and this one is a
    // double.
    EXPECT_NEAR(testing::WizardHarness::findIn(meter, "levelBar0")->height(), 0.4 * meter->height(),
                0.001);
    // The level follows the microphone while the step is shown.
    wizard.microphone.setLevel(0.25);
    // Only a render follows the change, so the new level has to reach the bars without the main
    // queue being run. At 0.25, bar 1 is lit (0.125) and bar 2 is not, as 2/8 equals the level.
    wizard.render();
    EXPECT_EQ(testing::WizardHarness::findIn(meter, "levelBar2")->opacity(), 0.18);
    EXPECT_EQ(testing::WizardHarness::findIn(meter, "levelBar1")->opacity(), 1.0);
}

// The desktop illustration alone, in a box of 320 × 180, either reading direction.
class DesktopIllustrationTest : public ::testing::Test {
  protected:
    // The views here are made without a WizardHarness object, so the fixture has to choose the
    // renderer itself before the first one exists.
    DesktopIllustrationTest() { testing::WizardHarness::useSoftwareRenderer(); }

    // Loads the illustration afresh and returns its picture. The view stays in the fixture, so a
    // test can inspect the items after the call.
    QImage show(const QString& wallpaper, bool rightToLeft, bool cleared) {
        const QString file = QString::fromStdString((folder.path() / "Illustration.qml").string());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the view loads it.
        std::ofstream(file.toStdString()) << R"(import QtQuick
import Velvane
Item {
    width: 320
    height: 180
    property bool rtl
    property url picture
    property bool cleared
    LayoutMirroring.enabled: rtl
    LayoutMirroring.childrenInherit: true
    DesktopIllustration { objectName: "illustration"; anchors.fill: parent; wallpaper: parent.picture; cleared: parent.cleared }
}
)";
        view = std::make_unique<QQuickView>();
        QmlModule::prepareEngine(*view->engine());
        view->setInitialProperties({{"rtl", rightToLeft},
                                    {"picture", wallpaper.isEmpty() ? QUrl() : QUrl(wallpaper)},
                                    {"cleared", cleared}});
        view->setSource(QUrl::fromLocalFile(file));
        // A function that returns a value cannot use the assertions that stop a test, so a load
        // failure is recorded and the call goes on.
        EXPECT_EQ(view->status(), QQuickView::Ready)
            << view->errors().value(0).toString().toStdString();
        view->resize(320, 180);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view->grabWindow();
    }

    // Each channel may be off by 8 of 255, which leaves room for rounding and for sampling one
    // pixel inside a corner.
    static void expectNear(QRgb pixel, const QColor& expected, const char* where) {
        const QColor got(pixel);
        EXPECT_NEAR(got.red(), expected.red(), 8) << where;
        EXPECT_NEAR(got.green(), expected.green(), 8) << where;
        EXPECT_NEAR(got.blue(), expected.blue(), 8) << where;
    }

    // Declared before the view, so the view is destroyed first and the folder with its QML file
    // afterwards.
    testing::TemporaryDirectory folder;
    std::unique_ptr<QQuickView> view;
};

// The gradient's two end colours, about (92, 128, 235) and (143, 102, 219) in eight bits.
const QColor kFirst = QColor::fromRgbF(0.36f, 0.5f, 0.92f);
const QColor kLast = QColor::fromRgbF(0.56f, 0.4f, 0.86f);

struct FallbackCase {
    const char* name;
    // Empty means no wallpaper at all; the word "unreadable" is no path but tells the test to
    // write a file that is not a picture.
    const char* wallpaper;
    bool rightToLeft;
};

class WallpaperFallbackTest : public DesktopIllustrationTest,
                              public ::testing::WithParamInterface<FallbackCase> {};

// Without a readable wallpaper the gradient runs from the top-leading corner to the
// bottom-trailing one.
TEST_P(WallpaperFallbackTest, ShowsTheGradientFromTheTopLeadingCorner) {
    QString wallpaper = QString::fromLatin1(GetParam().wallpaper);
    if (wallpaper == "unreadable") {
        const auto path = folder.path() / "wallpaper.jpg";
        std::ofstream(path) << "not a picture";
        wallpaper = QUrl::fromLocalFile(QString::fromStdString(path.string())).toString();
    }
    // The icons are left out, so that the sampled points show nothing but the gradient.
    const QImage picture = show(wallpaper, GetParam().rightToLeft, /*cleared=*/true);
    const bool rtl = GetParam().rightToLeft;
    // Points 1 and 318 lie one pixel inside the 320 wide box, and they swap for right-to-left
    // because leading is then the right side.
    expectNear(picture.pixel(rtl ? 318 : 1, 1), kFirst, "top-leading corner");
    expectNear(picture.pixel(rtl ? 1 : 318, 178), kLast, "bottom-trailing corner");
    // Halfway between the ends: red 0.46, green 0.45 and blue 0.89.
    const QColor middle = QColor::fromRgbF((0.36f + 0.56f) / 2, 0.45f, (0.92f + 0.86f) / 2);
    expectNear(picture.pixel(160, 90), middle, "centre");
    // This holds only if the gradient is stretched with the box. Measured along the true diagonal
    // of 320 × 180, this corner would be about 0.76 of the way, and its red would be some 13 off,
    // beyond the tolerance.
    expectNear(picture.pixel(rtl ? 1 : 318, 1), middle, "top-trailing corner, on the mid line");
}

INSTANTIATE_TEST_SUITE_P(Cases, WallpaperFallbackTest,
                         ::testing::Values(FallbackCase{"Missing", "", false},
                                           FallbackCase{"MissingRightToLeft", "", true},
                                           FallbackCase{"Unreadable", "unreadable", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(DesktopIllustrationTest, TheBundledWallpaperFillsTheBoxUnderSixIcons) {
    const QImage picture = show(QStringLiteral("qrc:/velvane/wallpaper.jpg"), false, false);
    QQuickItem* illustration = testing::WizardHarness::findIn(view->contentItem(), "illustration");
    ASSERT_NE(illustration, nullptr);
    EXPECT_TRUE(illustration->property("showsWallpaper").toBool());
    EXPECT_FALSE(testing::WizardHarness::findIn(illustration, "wallpaperFallback")->isVisible());
    QQuickItem* icons = testing::WizardHarness::findIn(illustration, "desktopIcons");
    EXPECT_TRUE(icons->isVisible());
    // Three rows of two icons of 30 × 31, 12 apart.
    EXPECT_EQ(icons->width(), 2 * 30 + 12);
    // Each icon's 31 is made up of 24 + 3 + 4, so three rows with two gaps come to 117, next to a
    // width of 72.
    EXPECT_EQ(icons->height(), 3 * (24 + 3 + 4) + 2 * 12);
    // The sample is at (291, 26): 14 in from the right and top edges, then half of the icon's 30
    // width and half of its upper 24.
    const QColor iconColour(picture.pixel(320 - 14 - 15, 14 + 12));
    EXPECT_GT(iconColour.lightness(), 220) << "a white icon at the top right";
    // The icons cover x from 234 to 306 and y from 14 to 131, so a point at the lower left shows
    // the picture alone.
    EXPECT_LT(QColor(picture.pixel(20, 170)).lightness(), 200) << "the picture elsewhere";
}

TEST_F(DesktopIllustrationTest, ClearedShowsNoIcons) {
    // The returned picture is not needed; the call is made for the view it leaves behind.
    show(QString(), false, true);
    QQuickItem* illustration = testing::WizardHarness::findIn(view->contentItem(), "illustration");
    EXPECT_FALSE(testing::WizardHarness::findIn(illustration, "desktopIcons")->isVisible());
}

}  // namespace
}  // namespace velvane
