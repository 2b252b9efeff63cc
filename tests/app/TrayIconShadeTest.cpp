// The colour of the tray icon's picture against the tray's background.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string>

#include <gtest/gtest.h>

#include "Velvane/shell/TrayIconShade.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

struct ContrastCase {
    std::string name;
    QColor first;
    QColor second;
    double ratio;
};

class TrayIconContrastRatioTest : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(TrayIconContrastRatioTest, FollowsRelativeLuminanceEitherWayRound) {
    const ContrastCase& c = GetParam();
    EXPECT_NEAR(TrayIconShade::contrastRatio(c.first, c.second), c.ratio, 0.01);
    EXPECT_NEAR(TrayIconShade::contrastRatio(c.second, c.first), c.ratio, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    TrayIconShade, TrayIconContrastRatioTest,
    ::testing::Values(ContrastCase{"BlackOnWhite", Qt::black, Qt::white, 21.0},
                      ContrastCase{"SameColour", QColor(0x80, 0x40, 0x20), QColor(0x80, 0x40, 0x20),
                                   1.0},
                      ContrastCase{"MidGreyOnWhite", QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
                      ContrastCase{"PureRedOnBlack", Qt::red, Qt::black, 5.25}),
    testing::CaseName());

struct ShadeCase {
    std::string name;
    QColor background;
    QColor shade;
};

class TrayIconShadeAgainstTest : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(TrayIconShadeAgainstTest, TakesTheShadeThatStandsOutMore) {
    const ShadeCase& c = GetParam();
    const QColor shade = TrayIconShade::shadeAgainst(c.background);
    EXPECT_EQ(shade, c.shade);
    EXPECT_GE(TrayIconShade::contrastRatio(shade, c.background), 4.5);
}

INSTANTIATE_TEST_SUITE_P(
    TrayIconShade, TrayIconShadeAgainstTest,
    ::testing::Values(ShadeCase{"DarkPanel", QColor(0x20, 0x24, 0x28), Qt::white},
                      ShadeCase{"LightPanel", QColor(0xf0, 0xf0, 0xec), Qt::black},
                      ShadeCase{"BlackPanel", Qt::black, Qt::white},
                      ShadeCase{"MidGreyLeansToBlack", QColor(0x80, 0x80, 0x80), Qt::black},
                      ShadeCase{"SaturatedBlue", QColor(0x10, 0x30, 0xc0), Qt::white}),
    testing::CaseName());

// A 4 by 4 picture whose left half is opaque.
QIcon leftHalf() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y) {
        image.setPixel(0, y, qRgba(0, 0, 0, 255));
        image.setPixel(1, y, qRgba(0, 0, 0, 128));
    }
    return QIcon(QPixmap::fromImage(image));
}

TEST(TrayIconShade, TheBackgroundIsReadWhereThePictureIsFullyTransparent) {
    const QImage picture = TrayIconShade::drawn(leftHalf(), QSize(4, 4));
    QImage screen(4, 4, QImage::Format_RGB32);
    screen.fill(QColor(Qt::red));
    for (int y = 0; y < 4; ++y) {
        screen.setPixel(2, y, qRgb(0x20, 0x20, 0x20));
        screen.setPixel(3, y, qRgb(0x40, 0x40, 0x40));
    }
    EXPECT_EQ(TrayIconShade::backgroundBehind(screen, picture), QColor(0x30, 0x30, 0x30))
        << "the symbol's red, even half covered, is left out";
}

TEST(TrayIconShade, NoBackgroundWhereSizesDifferOrThePictureCoversAll) {
    const QImage picture = TrayIconShade::drawn(leftHalf(), QSize(4, 4));
    QImage screen(5, 4, QImage::Format_RGB32);
    screen.fill(Qt::white);
    EXPECT_FALSE(TrayIconShade::backgroundBehind(screen, picture).has_value());

    QImage full(4, 4, QImage::Format_ARGB32);
    full.fill(Qt::black);
    EXPECT_FALSE(TrayIconShade::backgroundBehind(screen.copy(0, 0, 4, 4), full).has_value());
}

TEST(TrayIconShade, InColourKeepsTheShapeAndItsEdges) {
    const QImage coloured =
        TrayIconShade::inColour(leftHalf(), Qt::white, QSize(4, 4)).pixmap(QSize(4, 4)).toImage();
    const QImage image = coloured.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(0, 2), qRgba(255, 255, 255, 255));
    EXPECT_NEAR(qAlpha(image.pixel(1, 2)), 128, 1);
    EXPECT_EQ(QColor::fromRgba(image.pixel(1, 2)).red(), 255)
        << "the half-covered edge is white too";
    EXPECT_EQ(qAlpha(image.pixel(3, 2)), 0);
}

}  // namespace
}  // namespace velvane
