#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/shell/HotkeyManager.h"
#include "Velvane/shell/PrivacyShortcutRecorder.h"
#include "Velvane/shell/QuickSettingsWindow.h"
#include "core/Localizer.h"
#include "platform/SettingsAddresses.h"
#include "tests/support/fakes/FakeGlobalShortcutService.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/ui/ItemProperties.h"
#include "tests/ui/PanelHarness.h"
#include "tests/ui/RecordingSettingsLinks.h"
#include "tests/ui/UiPrinters.h"

namespace velvane {
namespace {

using testing::PanelHarness;
using testing::textOf;

const std::vector<std::string> kLanguages = {"en", "es", "zh", "hi", "ar", "pt", "fr", "ru"};
const std::vector<QString> kTabs = {QStringLiteral("tabGeneral"), QStringLiteral("tabApps"),
                                    QStringLiteral("tabPermissions")};

QString localized(LocKey key, const std::string& lang) {
    return QString::fromUtf8(Localizer().string(key, lang).data());
}

// The settings window over a record in memory, with two running and three installed
// applications and two cameras, shown offscreen.
class SettingsWindowTest : public ::testing::Test {
  protected:
    SettingsWindowTest() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        shortcuts.define(HotkeyManager::shortcutName, HotkeyManager::defaultCombination());
    }

    void open(const std::string& language = "en") {
        settings.setLanguage(QString::fromStdString(language));
        window = std::make_unique<QuickSettingsWindow>(
            settings, [this] { return running; }, [this] { return installed; },
            [this] { return cameras; },
            makePrivacyShortcutRecorder(shortcuts, [this] { return settings.lang(); }));
        ASSERT_EQ(window->view().status(), QQuickView::Ready)
            << window->view().errors().value(0).toString().toStdString();
        window->setTitle(QStringLiteral("Velvane"));
        window->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window->view()));
        render();
    }

    QQuickItem* find(const QString& name) const {
        return PanelHarness::findIn(window->view().contentItem(), name);
    }
    QQuickItem* item(const QString& name) const {
        QQuickItem* found = find(name);
        EXPECT_NE(found, nullptr) << "no item named " << name.toStdString();
        return found;
    }
    QImage render() { return window->view().grabWindow(); }

    void showTab(int index) {
        item(QStringLiteral("settingsTabs"))->setProperty("currentIndex", index);
        render();
    }

    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window->view(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        render();
    }

    // Every visible text item of the page shown now.
    std::vector<QQuickItem*> visibleTexts() const {
        std::vector<QQuickItem*> texts;
        collectTexts(window->view().contentItem(), texts);
        return texts;
    }

    static void collectTexts(QQuickItem* item, std::vector<QQuickItem*>& texts) {
        if (!item->isVisible() || item->opacity() == 0) {
            return;
        }
        if (QString::fromLatin1(item->metaObject()->className()).startsWith("QQuickText") &&
            !item->property("text").toString().isEmpty()) {
            texts.push_back(item);
        }
        for (QQuickItem* child : item->childItems()) {
            collectTexts(child, texts);
        }
    }

    QStringList optionTexts(QQuickItem* combo) const {
        QStringList texts;
        const int count = combo->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QString text;
            QMetaObject::invokeMethod(combo, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i));
            texts.append(text);
        }
        return texts;
    }

    void choose(QQuickItem* combo, int index) {
        ASSERT_NE(combo, nullptr);
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
        render();
    }

    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    testing::RecordingSettingsLinks links;
    SettingsModel settings{store, nullptr, nullptr, &links};
    std::vector<CatalogEntry> running = {{"org.mozilla.firefox", "Firefox"},
                                         {"com.apple.Safari", "Safari"}};
    std::vector<CatalogEntry> installed = {{"org.gnome.Calculator", "Calculator"},
                                           {"org.mozilla.firefox", "Firefox"},
                                           {"com.apple.Safari", "Safari"}};
    std::vector<CameraListEntry> cameras = {{"cam-1", "Built-in Camera"}, {"cam-2", "USB Camera"}};
    testing::FakeGlobalShortcutService shortcuts;
    std::unique_ptr<QuickSettingsWindow> window;
};

class SettingsWindowLanguageTest : public SettingsWindowTest,
                                   public ::testing::WithParamInterface<std::string> {};

TEST_P(SettingsWindowLanguageTest, HasItsFixedSizeAndTheThreeTabsInOrder) {
    open(GetParam());
    QQuickView& view = window->view();
    EXPECT_EQ(view.size(), QSize(440, 430));
    EXPECT_EQ(view.minimumSize(), QSize(440, 430));
    EXPECT_EQ(view.maximumSize(), QSize(440, 430));
    EXPECT_TRUE(view.flags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(view.flags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(view.flags().testFlag(Qt::WindowMaximizeButtonHint));

    const std::vector<std::pair<LocKey, QString>> expected = {
        {LocKey::tabGeneral, "gearshape"},
        {LocKey::tabApps, "eye.slash"},
        {LocKey::tabPermissions, "lock.shield"}};
    const bool rightToLeft = GetParam() == "ar";
    qreal previous = rightToLeft ? 1e9 : -1;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        QQuickItem* tab = item(kTabs[i]);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(textOf(tab), localized(expected[i].first, GetParam()));
        QQuickItem* symbol = PanelHarness::findIn(tab, QStringLiteral("tabSymbol"));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->property("symbol").toString(), expected[i].second);
        EXPECT_EQ(symbol->property("status").toInt(), 1) << "drawn";
        const qreal x = tab->mapToScene(QPointF()).x();
        EXPECT_TRUE(rightToLeft ? x < previous : x > previous) << "in reading order";
        previous = x;
    }
}

TEST_P(SettingsWindowLanguageTest, OffersTheLanguagesInOrderByTheirOwnNames) {
    open(GetParam());
    QQuickItem* picker = item(QStringLiteral("languagePickerButton"));
    ASSERT_NE(picker, nullptr);
    const QStringList expected = {localized(LocKey::systemOption, GetParam()),
                                  "English",
                                  "Español",
                                  "中文",
                                  "हिन्दी",
                                  "العربية",
                                  "Português",
                                  "Français",
                                  "Русский"};
    EXPECT_EQ(optionTexts(picker), expected);
    EXPECT_EQ(picker->property("currentIndex").toInt(),
              static_cast<int>(*fromRawValue<AppLanguage>(GetParam())));
}

TEST_P(SettingsWindowLanguageTest, RunsRightToLeftOnlyInArabic) {
    open(GetParam());
    QQuickItem* label = item(QStringLiteral("showScoreSwitch"));
    QQuickItem* track = PanelHarness::findIn(label, QStringLiteral("switchTrack"));
    ASSERT_NE(track, nullptr);
    const qreal trackX = track->mapToScene(QPointF()).x();
    if (GetParam() == "ar") {
        EXPECT_LT(trackX, 220) << "the switch at the left";
    } else {
        EXPECT_GT(trackX, 220) << "the switch at the right";
    }
}

// Every tab, drawn to <build>/screenshots/settings-<tab>-<lang>.png.
TEST_P(SettingsWindowLanguageTest, NoTextOfAnyTabIsCutShort) {
    running.push_back({"org.example.LongName", "A Rather Long Application Name For Its Row"});
    open(GetParam());
    const QString folder = QStringLiteral(VELVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::vector<QString> names = {"general", "apps", "permissions"};
    for (std::size_t tab = 0; tab < names.size(); ++tab) {
        showTab(static_cast<int>(tab));
        const std::vector<QQuickItem*> texts = visibleTexts();
        EXPECT_GT(texts.size(), 4u);
        for (QQuickItem* text : texts) {
            const QString shown = textOf(text);
            EXPECT_FALSE(text->property("truncated").toBool())
                << "cut short on " << names[tab].toStdString() << ": " << shown.toStdString();
            const QRectF box = text->mapRectToScene(
                QRectF(0, 0, text->property("contentWidth").toReal(), text->height()));
            const qreal left = text->mapToScene(QPointF()).x();
            EXPECT_GE(std::min(box.left(), left), -0.5) << shown.toStdString();
            EXPECT_LE(std::max(box.right(), left), 440.5)
                << "past the window: " << shown.toStdString();
            EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 0.5)
                << "wider than its row: " << shown.toStdString();
        }
        const QString file = folder + QStringLiteral("/settings-%1-%2.png")
                                          .arg(names[tab], QString::fromStdString(GetParam()));
        ASSERT_TRUE(render().save(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsWindowLanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& language) { return language.param; });

TEST_F(SettingsWindowTest, ChoosingArabicRendersTheWindowInArabicAtOnce) {
    open("en");
    choose(item(QStringLiteral("languagePickerButton")), 5);
    EXPECT_EQ(store.load().language, AppLanguage::ar);
    EXPECT_EQ(textOf(item(QStringLiteral("tabGeneral"))), localized(LocKey::tabGeneral, "ar"));
    EXPECT_GT(item(QStringLiteral("tabGeneral"))->mapToScene(QPointF()).x(),
              item(QStringLiteral("tabPermissions"))->mapToScene(QPointF()).x());
    EXPECT_EQ(item(QStringLiteral("languagePickerButton"))->property("currentIndex").toInt(), 5);
}

TEST_F(SettingsWindowTest, TheShortcutRowShowsTheRecorderOfTheCombinationInForce) {
    open("en");
    QQuickItem* label = item(QStringLiteral("shortcutLabel"));
    QQuickItem* field = item(QStringLiteral("shortcutField"));
    EXPECT_EQ(textOf(item(QStringLiteral("shortcutText"))), QStringLiteral("Ctrl+Alt+Super+H"));
    EXPECT_GT(field->mapToScene(QPointF()).x(),
              label->mapToScene(QPointF()).x() + label->width() - 1)
        << "the recorder follows the label";

    click(field);
    QTest::keyClick(&window->view(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(shortcuts.displayText(HotkeyManager::shortcutName), "Ctrl+Alt+P");
    EXPECT_EQ(textOf(item(QStringLiteral("shortcutText"))), QStringLiteral("Ctrl+Alt+P"));
}

TEST_F(SettingsWindowTest, TheRestartWarningShowsOnlyWhileAutoDetectionIsOn) {
    Preferences off = store.load();
    off.autoDetectEnabled = false;
    store.save(off);
    open();
    showTab(1);
    QQuickItem* warning = item(QStringLiteral("autoDetectRestartWarning"));
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(item(QStringLiteral("autoDetectNote"))->isVisible());

    click(item(QStringLiteral("autoDetectSwitch")));
    EXPECT_TRUE(store.load().autoDetectEnabled);
    EXPECT_TRUE(warning->isVisible());
    QQuickItem* text = item(QStringLiteral("autoDetectRestartText"));
    EXPECT_EQ(textOf(text), localized(LocKey::autoDetectRestart, "en"));
    EXPECT_EQ(testing::eightBit(text->property("color").value<QColor>()), QColor("#ff9500"));
    EXPECT_EQ(text->property("font").value<QFont>().pixelSize(), 10);
}

TEST_F(SettingsWindowTest, TheCameraPickerOffersTheDefaultThenEachCamera) {
    Preferences chosen = store.load();
    chosen.selectedCameraID = "cam-2";
    store.save(chosen);
    open();
    showTab(2);
    QQuickItem* picker = item(QStringLiteral("cameraPickerButton"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(optionTexts(picker), QStringList({localized(LocKey::defaultOption, "en"),
                                                "Built-in Camera", "USB Camera"}));
    EXPECT_EQ(picker->property("currentIndex").toInt(), 2);

    choose(picker, 0);
    EXPECT_EQ(store.load().selectedCameraID, std::nullopt);
    EXPECT_EQ(picker->property("currentIndex").toInt(), 0);
    choose(picker, 1);
    EXPECT_EQ(store.load().selectedCameraID, "cam-1");
}

TEST_F(SettingsWindowTest, TheSearchFieldFiltersTheListAndClearsIt) {
    open();
    showTab(1);
    QQuickItem* list = item(QStringLiteral("appList"));
    EXPECT_EQ(list->property("count").toInt(), 2);
    EXPECT_FALSE(item(QStringLiteral("clearSearchButton"))->isVisible());
    QQuickItem* field = item(QStringLiteral("searchText"));
    field->forceActiveFocus();
    for (const char letter : {'S', 'A', 'F'}) {
        QTest::keyClick(&window->view(), static_cast<Qt::Key>(letter), Qt::ShiftModifier);
    }
    render();
    EXPECT_EQ(list->property("count").toInt(), 1);
    EXPECT_EQ(window->apps().filtered(),
              (std::vector<CatalogEntry>{{"com.apple.Safari", "Safari"}}));
    EXPECT_TRUE(item(QStringLiteral("clearSearchButton"))->isVisible());

    click(item(QStringLiteral("clearSearchButton")));
    EXPECT_EQ(textOf(field), QString());
    EXPECT_EQ(list->property("count").toInt(), 2);
}

TEST_F(SettingsWindowTest, FlippingAnAppsSwitchTogglesItAndReopeningKeepsTheTabsState) {
    open();
    showTab(1);
    QQuickItem* row = PanelHarness::textIn(item(QStringLiteral("appList")), "Safari");
    ASSERT_NE(row, nullptr);
    click(row);
    EXPECT_EQ(store.load().targetApps, (std::vector<TargetApp>{{"com.apple.Safari", "Safari"}}));

    click(item(QStringLiteral("installedSegment")));
    window->apps().setQuery(QStringLiteral("calc"));
    window->view().close();
    EXPECT_FALSE(window->isShown());
    window->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window->view()));
    render();
    EXPECT_EQ(item(QStringLiteral("settingsTabs"))->property("currentIndex").toInt(), 1);
    EXPECT_EQ(textOf(item(QStringLiteral("searchText"))), QStringLiteral("calc"));
    EXPECT_EQ(item(QStringLiteral("appList"))->property("count").toInt(), 1);
}

TEST_F(SettingsWindowTest, TheFocusButtonOpensTheNotificationSettings) {
    open();
    showTab(2);
    QQuickItem* button = item(QStringLiteral("openFocusSettingsButton"));
    EXPECT_EQ(textOf(button), localized(LocKey::openFocusSettings, "en"));
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(links.opened(), std::vector<std::string>{std::string(SettingsAddresses::focus)});
}

}  // namespace
}  // namespace velvane
