#include <QImage>
#include <QQuickWindow>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/devices/camera/CameraSession.h"
#include "Velvane/panel/CameraPreviewView.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeCaptureSession.h"

namespace velvane {
namespace {

const QColor kRed(Qt::red);
const QColor kBlue(Qt::blue);
const QColor kGreen(Qt::green);
const QColor kYellow(Qt::yellow);
const QColor kMagenta(Qt::magenta);
const QColor kBackground(Qt::white);

// 400 × 300: a green top third and a yellow bottom third; between them magenta outer
// quarters around a red left and a blue right middle.
QImage testFrame() {
    QImage frame(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            QColor color = x < 200 ? kRed : kBlue;
            if (x < 100 || x >= 300) {
                color = kMagenta;
            }
            if (y < 100) {
                color = kGreen;
            } else if (y >= 200) {
                color = kYellow;
            }
            frame.setPixelColor(x, y, color);
        }
    }
    return frame;
}

bool near(const QColor& seen, const QColor& expected) {
    const auto close = [](int a, int b) { return std::abs(a - b) <= 12; };
    return close(seen.red(), expected.red()) && close(seen.green(), expected.green()) &&
           close(seen.blue(), expected.blue());
}

struct Probe {
    QPoint point;
    QColor expected;
};

struct PictureCase {
    std::string name;
    QSize box;
    bool mirrored;
    std::vector<Probe> probes;
};

class CameraPreviewViewTest : public ::testing::Test {
  protected:
    // Drawn by the software renderer, so that every machine draws the same picture.
    static void SetUpTestSuite() {
        static const bool chosen = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        (void)chosen;
    }

    CameraPreviewViewTest() {
        window.setColor(kBackground);
        view = new CameraPreviewView(window.contentItem());
    }

    QImage render(const QSize& box) {
        window.resize(box);
        view->setSize(QSizeF(box));
        window.show();
        return window.grabWindow();
    }

    static std::string describe(const QImage& picture, const Probe& probe) {
        const QColor seen = picture.pixelColor(probe.point);
        return "at (" + std::to_string(probe.point.x()) + ", " + std::to_string(probe.point.y()) +
               ") saw " + seen.name().toStdString() + ", expected " +
               probe.expected.name().toStdString();
    }

    std::shared_ptr<testing::FakeCaptureSession> capture =
        std::make_shared<testing::FakeCaptureSession>();
    std::unique_ptr<CameraSession> session = std::make_unique<CameraSession>(capture);
    QQuickWindow window;
    CameraPreviewView* view = nullptr;
};

class PreviewPictureTest : public CameraPreviewViewTest,
                           public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PreviewPictureTest, FillsTheBoxKeepingTheAspectAndFlipsWhenMirrored) {
    view->setSession(session.get());
    view->setMirrored(GetParam().mirrored);
    capture->deliverFrame(testFrame());
    const QImage picture = render(GetParam().box);
    ASSERT_EQ(picture.size(), GetParam().box * window.devicePixelRatio());
    for (const Probe& probe : GetParam().probes) {
        EXPECT_TRUE(near(picture.pixelColor(probe.point), probe.expected))
            << describe(picture, probe);
    }
}

// A wide box shows the middle band only; a tall box the middle columns over the full height.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewPictureTest,
    ::testing::Values(
        PictureCase{"WideBoxCropsTopAndBottom",
                    {200, 50},
                    false,
                    {{{4, 2}, kMagenta},
                     {{60, 2}, kRed},
                     {{60, 47}, kRed},
                     {{140, 2}, kBlue},
                     {{140, 47}, kBlue},
                     {{196, 25}, kMagenta}}},
        PictureCase{"TallBoxCropsTheSides",
                    {60, 180},
                    false,
                    {{{3, 90}, kRed}, {{56, 90}, kBlue}, {{30, 10}, kGreen}, {{30, 170}, kYellow}}},
        PictureCase{"SameAspectShowsEverything",
                    {200, 150},
                    false,
                    {{{2, 75}, kMagenta},
                     {{70, 75}, kRed},
                     {{130, 75}, kBlue},
                     {{100, 3}, kGreen},
                     {{100, 147}, kYellow}}},
        PictureCase{"MirroredTallBox",
                    {60, 180},
                    true,
                    {{{3, 90}, kBlue}, {{56, 90}, kRed}, {{30, 10}, kGreen}, {{30, 170}, kYellow}}},
        PictureCase{"MirroredWideBox",
                    {200, 50},
                    true,
                    {{{60, 25}, kBlue}, {{140, 25}, kRed}, {{4, 25}, kMagenta}}}),
    testing::CaseName());

TEST_F(CameraPreviewViewTest, ShowsNothingBeforeTheFirstFrame) {
    view->setSession(session.get());
    const QImage picture = render({120, 90});
    EXPECT_TRUE(near(picture.pixelColor(60, 45), kBackground));
    EXPECT_TRUE(view->frame().isNull());
}

TEST_F(CameraPreviewViewTest, ShowsTheLatestFrame) {
    view->setSession(session.get());
    capture->deliverFrame(testFrame());
    QImage black(40, 30, QImage::Format_RGB32);
    black.fill(Qt::black);
    capture->deliverFrame(black);
    const QImage picture = render({120, 90});
    EXPECT_TRUE(near(picture.pixelColor(60, 45), QColor(Qt::black)));
}

TEST_F(CameraPreviewViewTest, ObservesOnlyTheSessionItShows) {
    view->setSession(session.get());
    EXPECT_EQ(capture->observerCount(), 1U);
    EXPECT_EQ(view->property("session").value<QObject*>(), session.get());
    view->setSession(nullptr);
    EXPECT_EQ(capture->observerCount(), 0U);
    view->setSession(session.get());
    delete view;
    view = nullptr;
    EXPECT_EQ(capture->observerCount(), 0U);
}

TEST_F(CameraPreviewViewTest, ASessionObjectThatGoesAwayLeavesAnEmptyPicture) {
    view->setSession(session.get());
    capture->deliverFrame(testFrame());
    session.reset();
    EXPECT_EQ(capture->observerCount(), 0U);
    EXPECT_EQ(view->session(), nullptr);
    capture->deliverFrame(testFrame());
    EXPECT_TRUE(view->frame().isNull());
}

TEST_F(CameraPreviewViewTest, AnObjectThatIsNoSessionShowsNothing) {
    QObject other;
    view->setSession(&other);
    EXPECT_EQ(view->session(), nullptr);
    EXPECT_EQ(capture->observerCount(), 0U);
}

}  // namespace
}  // namespace velvane
