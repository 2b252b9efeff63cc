#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Velvane/panel/ReadinessPanelViews.h"
#include "Velvane/shell/HotkeyManager.h"
#include "Velvane/shell/PrivacyShortcutRecorder.h"
#include "tests/support/fakes/FakeGlobalShortcutService.h"
#include "tests/ui/ItemProperties.h"
#include "tests/ui/NamedColours.h"
#include "tests/ui/PanelHarness.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

using testing::kOrange;
using testing::textOf;

const QSize kViewSize{320, 64};
const QColor kAccent{"#007aff"};

// The field alone, at the start of a row of the settings window, in one language.
class ShortcutRecorderFieldTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        manager.start();
        view = std::make_unique<QQuickView>();
        view->setColor(Qt::white);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        ReadinessPanelViews::prepareEngine(*view->engine(), panel.model);
        view->setInitialProperties(
            {{QStringLiteral("recorder"), QVariant::fromValue(recorder.get())}});
        view->setSource(
            QUrl(QStringLiteral("qrc:/qt/qml/Velvane/settings/ShortcutRecorderField.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready)
            << view->errors().value(0).toString().toStdString();
        view->resize(kViewSize);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->grabWindow();
    }

    QQuickItem* item(const char* name) const {
        QQuickItem* found = testing::PanelHarness::findIn(view->contentItem(), name);
        EXPECT_NE(found, nullptr) << "no item named " << name;
        return found;
    }

    void clickField() {
        QQuickItem* target = item("shortcutField");
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        view->grabWindow();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view.get(), key, modifiers);
        view->grabWindow();
    }

    QColor borderColour() const {
        return testing::eightBit(item("shortcutField")
                                     ->property("border")
                                     .value<QObject*>()
                                     ->property("color")
                                     .value<QColor>());
    }

    void screenshot(const char* state) {
        const QString folder = QStringLiteral(VELVANE_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file =
            folder + QStringLiteral("/shortcut-recorder-%1-%2.png")
                         .arg(QLatin1String(state), QString::fromStdString(GetParam()));
        ASSERT_TRUE(view->grabWindow().save(file));
    }

    testing::PanelHarness panel;
    testing::FakeGlobalShortcutService shortcuts;
    HotkeyManager manager{shortcuts};
    std::string language = GetParam();
    std::unique_ptr<ShortcutRecorder> recorder =
        makePrivacyShortcutRecorder(shortcuts, [this] { return language; });
    std::unique_ptr<QQuickView> view;
};

TEST_P(ShortcutRecorderFieldTest, ShowsTheCombinationThenRecordsTheNextKeyPress) {
    QQuickItem* field = item("shortcutField");
    EXPECT_EQ(textOf(item("shortcutText")), "Ctrl+Alt+Super+H");
    EXPECT_FALSE(item("shortcutMessage")->isVisible());
    EXPECT_GE(field->width(), 140);
    EXPECT_LE(field->width(), 180);
    EXPECT_NE(borderColour(), kAccent);
    screenshot("idle");

    clickField();
    EXPECT_TRUE(recorder->recording());
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(textOf(item("shortcutText")), recorder->prompt());
    EXPECT_FALSE(item("shortcutText")->property("truncated").toBool());
    EXPECT_EQ(borderColour(), kAccent);
    screenshot("recording");

    // Neither Tab nor a modifier moves the focus or ends the recording.
    press(Qt::Key_Tab);
    press(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(recorder->recording());
    EXPECT_TRUE(field->hasActiveFocus());

    press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(textOf(item("shortcutText")), "Shift+Ctrl+K");
    EXPECT_EQ(shortcuts.combination(HotkeyManager::shortcutName),
              (KeyCombination{.key = "k", .control = true, .shift = true}));
    screenshot("recorded");
}

TEST_P(ShortcutRecorderFieldTest, EscapeAndLosingTheFocusCancel) {
    clickField();
    press(Qt::Key_Escape);
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(textOf(item("shortcutText")), "Ctrl+Alt+Super+H");

    clickField();
    ASSERT_TRUE(recorder->recording());
    // Another control of the window takes the focus.
    QQuickItem other(view->contentItem());
    other.forceActiveFocus();
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(shortcuts.combination(HotkeyManager::shortcutName),
              HotkeyManager::defaultCombination());
}

TEST_P(ShortcutRecorderFieldTest, ARefusalIsShownBelowInOrangeAndMirroredForArabic) {
    shortcuts.holdElsewhere({.key = "k", .control = true, .alt = true});
    clickField();
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    QQuickItem* message = item("shortcutMessage");
    QQuickItem* field = item("shortcutField");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(textOf(message), recorder->message());
    EXPECT_FALSE(textOf(message).isEmpty());
    EXPECT_EQ(testing::eightBit(message->property("color").value<QColor>()), kOrange);
    EXPECT_GE(message->mapToScene({0, 0}).y(), field->mapToScene({0, field->height()}).y());
    EXPECT_FALSE(message->property("truncated").toBool());
    EXPECT_EQ(textOf(item("shortcutText")), "Ctrl+Alt+Super+H");

    const double fieldLeft = field->mapToScene({0, 0}).x();
    const double fieldRight = field->mapToScene({field->width(), 0}).x();
    const double messageLeft = message->mapToScene({0, 0}).x();
    const double messageRight = message->mapToScene({message->width(), 0}).x();
    if (GetParam() == "ar") {
        EXPECT_EQ(fieldRight, kViewSize.width());
        EXPECT_EQ(messageRight, kViewSize.width());
    } else {
        EXPECT_EQ(fieldLeft, 0);
        EXPECT_EQ(messageLeft, 0);
    }
    screenshot("refused");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShortcutRecorderFieldTest, ::testing::Values("en", "ar", "ru"),
                         [](const auto& language) { return language.param; });

}  // namespace
}  // namespace velvane
