#include <gtest/gtest.h>

#include "Velvane/shell/PopoverPlacement.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

// A 1920 x 1080 screen whose top 30 rows are a panel.
const QRect kScreen(0, 0, 1920, 1080);
const QRect kVisible(0, 30, 1920, 1050);
const QSize kPopover(700, 618);

struct PlacementCase {
    std::string name;
    QPoint anchor;
    QRect expected;
};

class PopoverPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PopoverPlacementTest, OpensBesideTheClickInsideTheVisibleArea) {
    EXPECT_EQ(PopoverPlacement::frame(GetParam().anchor, kPopover, kScreen, kVisible),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    PopoverPlacement, PopoverPlacementTest,
    ::testing::Values(
        // A click in the top panel: below the panel, centred on the click.
        PlacementCase{"BelowATopPanelClick", QPoint(1000, 12), QRect(650, 30, 700, 618)},
        PlacementCase{"BelowAClickInTheUpperHalf", QPoint(1000, 100), QRect(650, 100, 700, 618)},
        PlacementCase{"AboveAClickInTheLowerHalf", QPoint(1000, 1070), QRect(650, 452, 700, 618)},
        PlacementCase{"KeptInsideOnTheRight", QPoint(1910, 12), QRect(1220, 30, 700, 618)},
        PlacementCase{"KeptInsideOnTheLeft", QPoint(5, 1075), QRect(0, 457, 700, 618)},
        PlacementCase{"KeptInsideAtTheBottom", QPoint(1000, 500), QRect(650, 462, 700, 618)}),
    testing::CaseName());

TEST(PopoverPlacement, TooSmallAnAreaKeepsTheTopLeftCornerInside) {
    const QRect small(0, 30, 600, 400);
    EXPECT_EQ(PopoverPlacement::frame(QPoint(300, 10), kPopover, QRect(0, 0, 600, 430), small),
              QRect(0, 30, 700, 618));
}

struct CornerCase {
    std::string name;
    QRect visibleArea;
    bool rightToLeft;
    QRect expected;
};

class PopoverCornerTest : public ::testing::TestWithParam<CornerCase> {};

// Where the pointer is unknown, the popover lies in the visible area's corner by the panel.
TEST_P(PopoverCornerTest, OpensInTheCornerNearestThePanel) {
    const CornerCase& c = GetParam();
    const QPoint anchor =
        PopoverPlacement::cornerNearestPanel(kScreen, c.visibleArea, c.rightToLeft);
    EXPECT_EQ(PopoverPlacement::frame(anchor, kPopover, kScreen, c.visibleArea), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PopoverPlacement, PopoverCornerTest,
    ::testing::Values(
        CornerCase{"TopPanel", kVisible, false, QRect(1220, 30, 700, 618)},
        CornerCase{"TopPanelRightToLeft", kVisible, true, QRect(0, 30, 700, 618)},
        CornerCase{"BottomPanel", QRect(0, 0, 1920, 1036), false, QRect(1220, 417, 700, 618)},
        CornerCase{"LeftPanel", QRect(64, 0, 1856, 1080), false, QRect(64, 461, 700, 618)},
        CornerCase{"RightPanel", QRect(0, 0, 1856, 1080), false, QRect(1156, 461, 700, 618)},
        CornerCase{"NoPanel", kScreen, false, QRect(1220, 0, 700, 618)},
        CornerCase{"TopAndThinnerBottomPanels", QRect(0, 30, 1920, 1040), false,
                   QRect(1220, 30, 700, 618)}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
