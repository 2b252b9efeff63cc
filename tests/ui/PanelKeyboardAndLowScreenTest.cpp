/*
 * Checks that the readiness panel stays usable on a low screen, from the keyboard and through
 * accessible names. PanelFixture prepares preferences and camera status; each test then picks its
 * language, shows the panel and compares item rectangles in scene coordinates. After a change to
 * the model or to a QML property the tests call render, because positions are settled only once
 * the window has been laid out again. The keyboard tests gather the expected tab stops from the
 * item tree and compare them with where Tab really goes.
 */
#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ItemTree.h"
#include "tests/ui/PanelHarness.h"

namespace velvane {
namespace {

using Camera = CameraStatus;

// The popover's height on a screen 600 pixels high: the whole screen, or below a 30-pixel panel,
// less the popover's margin to the screen's edge.
constexpr int kLowScreenWithoutPanel = 600 - 8;
// 562 pixels, against 592 without the desktop panel. Both fall short of the 618 of fullHeight, so
// the content has to scroll.
constexpr int kLowScreenBelowAPanel = 600 - 30 - 8;

// An item's own x and y are relative to its parent; mapping to the scene makes items from
// different branches comparable.
QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The slack absorbs fractional layout positions: against an outer bottom of 562, an inner bottom
// of 562.5 passes and 562.6 fails.
bool inside(const QRectF& inner, const QRectF& outer) {
    constexpr double slack = 0.5;
    return inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack &&
           inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack;
}

// A panel with private applications and a live camera, so that every card shows its controls.
class PanelFixture : public ::testing::Test {
  protected:
    // Refreshes last, once the preferences are saved. Showing the panel is left to each test,
    // since height and language differ.
    void SetUp() override {
        panel.changePreferences([](Preferences& p) {
            p.targetApps = {{"org.chat", "Chat"}, {"org.mail", "Mail"}};
        });
        panel.model.setCameraStatus(Camera::available);
        panel.refresh();
    }

    // Reads the height from the view, so the panel must have been shown.
    QRectF window() const {
        return {0, 0, ReadinessPanelModel::width, static_cast<double>(panel.view->height())};
    }

    testing::PanelHarness panel;
};

class PanelOnALowScreenTest : public PanelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PanelOnALowScreenTest, TheContentScrollsAndBothActionsStayInView) {
    panel.show(GetParam());

    for (const char* name : {"fixEverythingButton", "restoreButton", "headerMenuButton"}) {
        QQuickItem* control = panel.item(name);
        EXPECT_TRUE(control->isVisible()) << name;
        EXPECT_TRUE(inside(sceneRect(control), window())) << name;
    }
    QQuickItem* scroller = panel.item("panelScroll");
    EXPECT_TRUE(scroller->property("interactive").toBool());
    QQuickItem* bar = panel.item("panelScrollBar");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(inside(sceneRect(scroller), window()));
    EXPECT_TRUE(inside(sceneRect(bar), window()));
    EXPECT_FALSE(sceneRect(bar).intersects(sceneRect(panel.item("scrolledContent"))))
        << "the scroll bar covers none of the cards";

    // The furthest contentY: content 500 high in a 400 high scroller ends at 100. The ASSERT makes
    // sure there is something to scroll, as otherwise the check at the end would prove nothing.
    const double end = scroller->property("contentHeight").toDouble() - scroller->height();
    ASSERT_GT(end, 0);
    scroller->setProperty("contentY", end);
    panel.render();
    const QRectF list = sceneRect(panel.item("readinessList"));
    EXPECT_NEAR(list.bottom(), sceneRect(scroller).bottom(), 1) << "the list scrolls to its end";
}

INSTANTIATE_TEST_SUITE_P(Heights, PanelOnALowScreenTest,
                         ::testing::Values(kLowScreenWithoutPanel, kLowScreenBelowAPanel));

TEST_F(PanelFixture, OnALowScreenThePhotoReviewKeepsItsButtonsInView) {
    panel.show(kLowScreenBelowAPanel);
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // Set while the panel is already on screen, so the review has to fit into the low window as it
    // opens.
    panel.model.setCapturedPhoto(photo);
    panel.render();

    QQuickItem* buttons = panel.item("photoButtons");
    EXPECT_TRUE(buttons->isVisible());
    EXPECT_TRUE(inside(sceneRect(buttons), window()));
    EXPECT_TRUE(inside(sceneRect(panel.item("photoReview")), window()));
}

TEST_F(PanelFixture, InArabicTheScrollBarIsOnTheLeft) {
    panel.model.setLang("ar");
    panel.show(kLowScreenBelowAPanel);

    const QRectF bar = sceneRect(panel.item("panelScrollBar"));
    const QRectF cards = sceneRect(panel.item("scrolledContent"));
    // The bar must clear the cards on their left without being pushed out past the window's edge.
    EXPECT_LE(bar.right(), cards.left());
    EXPECT_GE(bar.left(), 0);
}

// The counterpart of the low-screen test: at 618 pixels the scroller must not react to dragging
// and the bar must be gone.
TEST_F(PanelFixture, WithRoomEnoughNothingScrolls) {
    panel.show(testing::PanelHarness::fullHeight);

    EXPECT_FALSE(panel.item("panelScroll")->property("interactive").toBool());
    EXPECT_FALSE(panel.item("panelScrollBar")->isVisible());
    for (const char* name : {"fixEverythingButton", "restoreButton", "readinessList"}) {
        EXPECT_TRUE(inside(sceneRect(panel.item(name)), window())) << name;
    }
}

// Every item the Tab key can reach, in tree order.
std::vector<QQuickItem*> tabStops(QQuickItem* root) {
    std::vector<QQuickItem*> stops;
    // Tab passes over disabled and hidden items, so they are left out here too; otherwise the test
    // would expect stops that can't be reached.
    testing::ItemTree::collectVisible(
        root, [](QQuickItem* item) { return item->activeFocusOnTab() && item->isEnabled(); },
        stops);
    return stops;
}

// Rings are told by their shared object name, so the result can hold several; the keyboard test
// relies on this to notice a stray one.
std::vector<QQuickItem*> visibleFocusRings(QQuickItem* root) {
    std::vector<QQuickItem*> rings;
    testing::ItemTree::collectVisible(
        root, [](QQuickItem* item) { return item->objectName() == QLatin1String("focusRing"); },
        rings);
    return rings;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct KeyboardCase {
    std::string name;
    bool editing;
};

class PanelKeyboardTest : public PanelFixture, public ::testing::WithParamInterface<KeyboardCase> {
  protected:
    // Presses Tab until the focus comes back to where it first went; where it went, in order.
    std::vector<QQuickItem*> tabThrough(size_t stops) {
        std::vector<QQuickItem*> visited;
        // One press more than there are stops, to see the focus come round: with 8 stops the ninth
        // press should land on the first again. If it never does, the loop still ends, and visited
        // holds 9 items, which fails the caller's size check.
        for (size_t press = 0; press <= stops; ++press) {
            QTest::keyClick(panel.view.get(), Qt::Key_Tab);
            panel.render();
            QQuickItem* focused = panel.view->activeFocusItem();
            // The empty check guards front() on the first press. Losing the focus altogether also
            // ends the round, leaving visited short.
            if (focused == nullptr || (!visited.empty() && focused == visited.front())) {
                break;
            }
            visited.push_back(focused);
            checkShownAndMarked(focused);
        }
        return visited;
    }

    // The focused control lies in view, and the one focus ring shown surrounds it.
    void checkShownAndMarked(QQuickItem* focused) {
        const std::string name = focused->objectName().toStdString();
        const QRectF shown = sceneRect(focused);
        EXPECT_TRUE(inside(shown, window())) << name;
        // Reads as: a control lying within the cards must also lie within the scroller. With a
        // scroller from 100 to 400, a card's button at 420 to 440 fails, while a button outside
        // the cards passes by the second half. The content's rectangle moves with the scrolling,
        // so the test holds at any scroll position.
        EXPECT_TRUE(inside(shown, sceneRect(panel.item("panelScroll"))) ||
                    !inside(shown, sceneRect(panel.item("scrolledContent"))))
            << name << " is scrolled into view";
        const auto rings = visibleFocusRings(panel.view->contentItem());
        // More than one ring is as wrong as none, since the user could not tell which control has
        // the focus.
        ASSERT_EQ(rings.size(), 1U) << name;
        EXPECT_TRUE(inside(shown, sceneRect(rings.front()))) << name;
    }
};

TEST_P(PanelKeyboardTest, TabReachesEveryControlAndMarksIt) {
    panel.show(kLowScreenBelowAPanel);
    if (GetParam().editing) {
        // Set before the stops are gathered, so that the expected list belongs to the mode under
        // test.
        panel.view->rootObject()->setProperty("editingApps", true);
        panel.view->rootObject()->setProperty("appQuery", QStringLiteral("a"));
    }
    // Key presses give an item active focus only in an active window, hence the wait before the
    // first Tab.
    panel.view->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.view.get()));
    panel.render();
    const std::vector<QQuickItem*> stops = tabStops(panel.view->contentItem());
    // Keeps the comparison below from passing on an empty or nearly empty list.
    ASSERT_GE(stops.size(), 8U);
    EXPECT_TRUE(visibleFocusRings(panel.view->contentItem()).empty());

    const std::vector<QQuickItem*> visited = tabThrough(stops.size());

    // The sets ignore order and repeats, so the sizes are compared as well: visiting A, B, B, C
    // for the stops A, B, C gives equal sets but 4 visits against 3 stops.
    EXPECT_EQ(std::set<QQuickItem*>(visited.begin(), visited.end()),
              std::set<QQuickItem*>(stops.begin(), stops.end()));
    EXPECT_EQ(visited.size(), stops.size()) << "each control is reached once a round";
}

INSTANTIATE_TEST_SUITE_P(Modes, PanelKeyboardTest,
                         ::testing::Values(KeyboardCase{"List", false},
                                           KeyboardCase{"Editing", true}),
                         [](const auto& named) { return named.param.name; });

// Pairs a button's object name with the accessible name expected in that language. The language
// code also serves as the test's name suffix.
struct NameCase {
    const char* lang;
    std::vector<std::pair<const char*, const char*>> iconButtons;
};

class AccessibleNameTest : public PanelFixture, public ::testing::WithParamInterface<NameCase> {};

// An item without an accessible interface yields an empty string, which the test counts as having
// no name.
QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

TEST_P(AccessibleNameTest, EveryButtonHasANameInThePanelsLanguage) {
    // This switch is process-wide, not per window. It goes on before the panel is shown, so the
    // items are created with accessibility active.
    QAccessible::setActive(true);
    panel.model.setLang(QString::fromLatin1(GetParam().lang));
    panel.show();
    panel.view->rootObject()->setProperty("editingApps", true);
    panel.view->rootObject()->setProperty("appQuery", QStringLiteral("a"));
    panel.render();

    std::vector<QQuickItem*> buttons;
    // Goes by the C++ base class, so button types derived from it in QML are included whatever
    // they are called.
    testing::ItemTree::collectVisible(
        panel.view->contentItem(),
        [](QQuickItem* item) { return item->inherits("QQuickAbstractButton"); }, buttons);
    ASSERT_GE(buttons.size(), 8U);
    for (QQuickItem* button : buttons) {
        // Trimmed, so a name made of spaces alone fails too.
        EXPECT_FALSE(accessibleName(button).trimmed().isEmpty())
            << button->objectName().toStdString();
    }
    for (const auto& [name, text] : GetParam().iconButtons) {
        // The expected texts hold accents and Arabic, so they are decoded as UTF-8; read as
        // Latin-1, the two bytes of "é" would become two characters.
        EXPECT_EQ(accessibleName(panel.item(QString::fromLatin1(name))), QString::fromUtf8(text))
            << name;
    }
    QAccessible::setActive(false);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNameTest,
                         ::testing::Values(NameCase{"en",
                                                    {{"headerMenuButton", "More options"},
                                                     {"mirrorButton", "Mirror the picture"},
                                                     {"cameraMenuButton", "Choose camera"},
                                                     {"clearSearchButton", "Clear search"}}},
                                           NameCase{
                                               "fr",
                                               {{"headerMenuButton", "Plus d'options"},
                                                {"mirrorButton", "Inverser l'image"},
                                                {"cameraMenuButton", "Choisir la caméra"},
                                                {"clearSearchButton", "Effacer la recherche"}}},
                                           NameCase{"ar",
                                                    {{"headerMenuButton", "خيارات إضافية"},
                                                     {"mirrorButton", "عكس الصورة"},
                                                     {"cameraMenuButton", "اختيار الكاميرا"},
                                                     {"clearSearchButton", "مسح البحث"}}}),
                         [](const auto& named) { return std::string(named.param.lang); });

}  // namespace
}  // namespace velvane
