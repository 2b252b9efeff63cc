/*
 * Checks the pictures the image providers hand to the views: symbols drawn in a tint or gradient,
 * and the brand logo. A symbol is requested by an id of the form name/tint with a wanted size, the
 * logo by name and size, and the answers are judged by their pixels, the size reported back and
 * their cache key. Copies of a QImage share that key while a fresh drawing gets a new one, so
 * equal keys prove that a picture was reused. The logo's lookup is also run over a temporary
 * folder, to see which file it settles on.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <string>

#include <gtest/gtest.h>

#include "Velvane/panel/BrandImage.h"
#include "Velvane/panel/BrandImageProvider.h"
#include "Velvane/panel/SymbolImageProvider.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

// Every symbol the views name.
const char* const kSymbols[] = {"ellipsis.circle",
                                "video",
                                "video.slash",
                                "arrow.left.and.right.righttriangle.left.righttriangle.right",
                                "arrow.triangle.2.circlepath.camera",
                                "checkmark",
                                "checkmark.seal",
                                "checkmark.seal.fill",
                                "checkmark.circle.fill",
                                "exclamationmark.circle.fill",
                                "exclamationmark.triangle",
                                "exclamationmark.triangle.fill",
                                "circle",
                                "circle.fill",
                                "chevron.backward",
                                "chevron.left",
                                "doc.on.clipboard",
                                "square.and.arrow.down",
                                "shield.lefthalf.filled",
                                "bell",
                                "folder",
                                "lock",
                                "mic",
                                "mic.fill",
                                "camera.fill",
                                "wand.and.stars",
                                "arrow.uturn.backward",
                                "app.dashed",
                                "pencil",
                                "eye",
                                "eye.slash",
                                "magnifyingglass",
                                "xmark.circle.fill",
                                "minus.circle",
                                "minus.circle.fill",
                                "plus"};

// The most common colour among the image's opaque pixels.
QRgb inkOf(const QImage& image) {
    // Only fully opaque pixels are counted, so the soft edges of a shape don't vote. The mask
    // drops the alpha byte: 0xffff3b30 is counted as 0xff3b30.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++counts[pixel & 0xffffff];
            }
        }
    }
    QRgb ink = 0;
    int most = 0;
    // The map runs in ascending order and only a greater count wins, so a tie goes to the lower
    // colour value. An image without opaque pixels gives 0, the same as black.
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            ink = colour;
            most = count;
        }
    }
    return ink;
}

TEST(SymbolImageProviderTest, EverySymbolIsDrawnFromTheBundledSetInItsTint) {
    SymbolImageProvider provider;
    for (const char* symbol : kSymbols) {
        const auto resource = SymbolImageProvider::resourceFor(symbol);
        // Fatal, because the optional is dereferenced on the next line.
        ASSERT_TRUE(resource) << symbol;
        EXPECT_TRUE(QFile::exists(*resource)) << symbol;
        QSize size;
        const QImage image =
            provider.requestImage(QString::fromLatin1(symbol) + "/ff3b30", &size, QSize(48, 48));
        ASSERT_FALSE(image.isNull()) << symbol;
        EXPECT_EQ(size, QSize(48, 48));
        EXPECT_EQ(inkOf(image), 0xff3b30u) << symbol;
    }
}

TEST(SymbolImageProviderTest, TheGradientRunsFromTheLeadingEdge) {
    SymbolImageProvider provider;
    const QImage forwards = provider.requestImage("minus.circle/gradient", nullptr, QSize(96, 96));
    const QImage backwards =
        provider.requestImage("minus.circle/gradient-rtl", nullptr, QSize(96, 96));
    ASSERT_FALSE(forwards.isNull());
    ASSERT_FALSE(backwards.isNull());
    // Positive where blue outweighs red: blue 255 with red 0 scores 255, blue 222 with red 175
    // scores 47. Comparing scores tests the direction of the gradient without fixing its exact
    // colours.
    const auto blueOverRed = [](const QImage& image, int x) {
        const QColor colour = image.pixelColor(x, 48);
        return colour.blue() - colour.red();
    };
    // The circle's outline crosses the middle row near both edges.
    const int left = 9;
    // Mirrors the left column: in a picture 96 wide the columns run from 0 to 95, and 95 - 9 = 86.
    const int right = 86;
    // A fully transparent pixel would carry no useful colour, so the sample must first be shown to
    // hit the outline.
    EXPECT_GT(qAlpha(forwards.pixel(left, 48)), 0);
    EXPECT_GT(blueOverRed(forwards, left), blueOverRed(forwards, right))
        << "blue leads, violet trails";
    EXPECT_LT(blueOverRed(backwards, left), blueOverRed(backwards, right));
}

// Uses two providers, so a cache kept inside each one would not pass.
TEST(SymbolImageProviderTest, EachTintAndSizeIsDrawnOnceForEveryView) {
    SymbolImageProvider panel;
    SymbolImageProvider settings;
    const QImage first = panel.requestImage("bell/34c759", nullptr, QSize(40, 40));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(settings.requestImage("bell/34c759", nullptr, QSize(40, 40)).cacheKey(),
              first.cacheKey())
        << "another window's provider hands out the picture already drawn";

    // Each request differs from the first in one part only, so a cache that ignored the tint or
    // the size would be caught.
    const QImage otherTint = panel.requestImage("bell/ff3b30", nullptr, QSize(40, 40));
    const QImage otherSize = panel.requestImage("bell/34c759", nullptr, QSize(20, 20));
    EXPECT_NE(otherTint.cacheKey(), first.cacheKey());
    EXPECT_EQ(inkOf(otherTint), 0xff3b30u);
    EXPECT_EQ(otherSize.size(), QSize(20, 20));
}

TEST(SymbolImageProviderTest, UnknownNamesAndBadTintsGiveNothing) {
    SymbolImageProvider provider;
    for (const char* id : {"no.such.symbol/ff0000", "video/nothex", "video/ff00", "video", ""}) {
        // Starts out non-empty on purpose: a default QSize already counts as empty and would hide
        // a provider that leaves it untouched.
        QSize size(1, 1);
        EXPECT_TRUE(provider.requestImage(id, &size, QSize(16, 16)).isNull()) << id;
        EXPECT_TRUE(size.isEmpty()) << id;
    }
}

TEST(BrandImageTest, TheLogoIsBundledAndDrawnOncePerSize) {
    const auto logo = BrandImage::source("logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->toString(), "image://velvanebrand/logo");
    EXPECT_FALSE(BrandImage::source("no-such-image"));

    BrandImageProvider provider;
    QSize size;
    // A width of 0 leaves that side free: the height must be exactly 48 and the width follows from
    // the logo's shape.
    const QImage header = provider.requestImage("logo", &size, QSize(0, 48));
    EXPECT_EQ(header.height(), 48);
    EXPECT_GT(header.width(), 48);
    EXPECT_EQ(size, header.size());
    EXPECT_EQ(header.cacheKey(), BrandImage::picture("logo", 48).cacheKey())
        << "the header's picture is the one drawn as the logo was looked up";
    const QImage welcome = provider.requestImage("logo", &size, QSize(400, 104));
    EXPECT_LE(welcome.width(), 400);
    EXPECT_LE(welcome.height(), 104);
    // The logo keeps its proportions, so one side has to reach its bound: the height exactly 104,
    // or the width within 8 of 400, that is from 393 up.
    EXPECT_TRUE(welcome.width() > 400 - 8 || welcome.height() == 104) << "it fills one side";
    EXPECT_TRUE(provider.requestImage("no-such-image", &size, QSize(0, 48)).isNull());
    // The size was filled by earlier successful requests, so finding it empty shows that the
    // failed one reset it.
    EXPECT_TRUE(size.isEmpty());
}

// The file is closed, and so flushed, when `out` goes out of scope; callers can read it straight
// after. A failed ASSERT leaves only this helper, not the calling test.
void write(const std::filesystem::path& file, const QByteArray& bytes) {
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

TEST(BrandImageTest, AnSvgThatCannotBeDrawnGivesWayToThePng) {
    testing::TemporaryDirectory folder;
    const QString path = QString::fromStdString(folder.path().string());
    write(folder.path() / "logo.svg", "<svg this is not");
    EXPECT_FALSE(BrandImage::source("logo", path)) << "no readable file of either kind";

    QImage png(8, 4, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    png.fill(Qt::blue);
    ASSERT_TRUE(png.save(path + "/logo.png"));
    // The broken SVG is still in the folder, so this tests the fallback past it. It is also the
    // same lookup that failed above, so a failure must not be remembered.
    const auto logo = BrandImage::source("logo", path);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->toLocalFile(), path + "/logo.png");
}

}  // namespace
}  // namespace velvane
