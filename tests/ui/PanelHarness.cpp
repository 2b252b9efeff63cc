#include "tests/ui/PanelHarness.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <fstream>

#include <gtest/gtest.h>

#include "Velvane/panel/ReadinessPanelViews.h"
#include "tests/ui/ItemTree.h"

namespace velvane::testing {

namespace {

const std::vector<std::string> kIconsQuery = {"/usr/bin/xfconf-query", "-c", "xfce4-desktop", "-p",
                                              "/desktop-icons/style"};

// Drawn by the software renderer, so that every machine draws the same picture.
void useSoftwareRenderer() {
    static const bool chosen = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)chosen;
}

bool isText(QQuickItem* item) {
    return QString::fromLatin1(item->metaObject()->className())
        .startsWith(QLatin1String("QQuickText"));
}

bool isSymbol(QQuickItem* item) {
    return item->metaObject()->indexOfProperty("gradientTint") >= 0 &&
           !item->property("symbol").toString().isEmpty();
}

}  // namespace

PanelHarness::PanelHarness()
    : coordinator(
          store, workspace,
          DesktopContext{processes, DesktopEnvironment::xfce, desktopState, desktopFolder.path()}),
      model(coordinator, store, workspace, links, mainQueue) {
    useSoftwareRenderer();
}

PanelHarness::~PanelHarness() {
    view.reset();
}

void PanelHarness::show(int height) {
    load(ReadinessPanelViews::meetingReadinessView(),
         {{QStringLiteral("viewModel"), QVariant::fromValue(&model)}},
         {ReadinessPanelModel::width, height});
}

void PanelHarness::showTestShare() {
    load(ReadinessPanelViews::testShareView(),
         {{QStringLiteral("viewModel"), QVariant::fromValue(&model)},
          {QStringLiteral("lang"), model.lang()}},
         {360, 240});
}

void PanelHarness::load(const QUrl& source, const QVariantMap& properties, QSize size) {
    view = std::make_unique<QQuickView>();
    view->setColor(Qt::white);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    ReadinessPanelViews::prepareEngine(*view->engine(), model);
    view->setInitialProperties(properties);
    view->setSource(source);
    ASSERT_EQ(view->status(), QQuickView::Ready)
        << view->errors().value(0).toString().toStdString();
    view->resize(size);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    render();
}

QQuickItem* PanelHarness::findIn(QObject* scope, const QString& objectName) {
    return ItemTree::find(scope,
                          [&](QQuickItem* item) { return item->objectName() == objectName; });
}

QQuickItem* PanelHarness::textIn(QObject* scope, const QString& text) {
    return ItemTree::find(scope, [&](QQuickItem* item) {
        const QVariant value = item->property("text");
        return item->metaObject()->indexOfProperty("font") >= 0 && value.isValid() &&
               value.toString() == text;
    });
}

QQuickItem* PanelHarness::find(const QString& objectName) const {
    if (!view) {
        return nullptr;
    }
    return findIn(view->contentItem(), objectName);
}

QQuickItem* PanelHarness::item(const QString& objectName) const {
    QQuickItem* found = find(objectName);
    EXPECT_NE(found, nullptr) << "no item named " << objectName.toStdString();
    return found;
}

std::vector<QQuickItem*> PanelHarness::visibleTexts() const {
    std::vector<QQuickItem*> texts;
    ItemTree::collectVisible(view->contentItem(), isText, texts);
    return texts;
}

std::vector<QQuickItem*> PanelHarness::visibleSymbols() const {
    std::vector<QQuickItem*> symbols;
    ItemTree::collectVisible(view->contentItem(), isSymbol, symbols);
    return symbols;
}

void PanelHarness::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    render();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    render();
}

QImage PanelHarness::render() {
    return view->grabWindow();
}

void PanelHarness::changePreferences(const std::function<void(Preferences&)>& change) {
    Preferences preferences = store.load();
    change(preferences);
    store.save(preferences);
}

void PanelHarness::setDesktopIconsHidden(bool hidden) {
    processes.answer(kIconsQuery, std::string(hidden ? "0\n" : "2\n"));
}

void PanelHarness::putOnDesktop(const std::string& name) {
    std::ofstream(desktopFolder.path() / name) << "x";
}

}  // namespace velvane::testing
