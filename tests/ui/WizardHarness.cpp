/*
 * Runs the onboarding wizard in a real Qt Quick window for tests. Starting it builds a view model
 * over the harness's fakes and then a view bound to that model; lookups, clicks and key presses
 * then work on the view's live items. The view depends on the model, so it is always dropped
 * first. Work handed to threads or to the virtual main queue shows up only after settle(), and the
 * other input helpers render but do not run that queue.
 */
#include "tests/ui/WizardHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickWindow>
#include <QTest>
#include <QThreadPool>
#include <functional>

#include <gtest/gtest.h>

#include "Velvane/panel/QmlModule.h"
#include "tests/ui/ItemTree.h"

namespace velvane::testing {

namespace {

const QSize kWindowSize{420, 460};

// Text items and the views' own types made of one.
bool isText(QQuickItem* item) {
    // QQuickText is declared in a private Qt header, so the check goes by class name, which
    // matches derived types too.
    return item->inherits("QQuickText");
}

}  // namespace

WizardHarness::WizardHarness() {
    useSoftwareRenderer();
}

void WizardHarness::useSoftwareRenderer() {
    // The static's initialiser runs once per process however many harnesses are made. Qt needs the
    // graphics API chosen before the first window's scene graph is set up.
    static const bool chosen = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)chosen;
}

WizardHarness::~WizardHarness() {
    // The view goes before the model it is bound to. Member order gives the same result while view
    // is declared after vm; this line keeps it so if they are moved.
    view.reset();
}

void WizardHarness::start(const std::string& lang, OnboardingStep step, bool onScreen) {
    // On a second start the old view is still bound to the old model, so it must go before vm is
    // replaced.
    view.reset();
    // The two device lambdas read hasCamera and hasMicrophone when they are called, so a change
    // made after start() counts from the next query.
    vm = std::make_unique<OnboardingViewModel>(
        OnboardingServices{
            .camera = camera,
            .microphone = microphone,
            .desktop = DesktopContext{processes, DesktopEnvironment::other, desktopState,
                                      desktopFolder.path()},
            .compatibility = CompatibilitySources{system, workspace, [this] { return hasCamera; },
                                                  [this] { return hasMicrophone; }},
            .settingsLinks = links,
            .mainQueue = mainQueue,
        },
        QString::fromStdString(lang), step);
    view = std::make_unique<QQuickView>();
    view->setColor(Qt::white);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    QmlModule::prepareEngine(*view->engine());
    // Initial properties are applied while the root object is created, so they must be set before
    // the source.
    view->setInitialProperties({{QStringLiteral("vm"), QVariant::fromValue(vm.get())}});
    view->setSource(
        QUrl(QStringLiteral("qrc:/qt/qml/Velvane/onboarding/OnboardingWizardView.qml")));
    // A failure leaves start() but not the calling test. With an empty error list, value(0) gives
    // a default error instead of reading out of range.
    ASSERT_EQ(view->status(), QQuickView::Ready)
        << view->errors().value(0).toString().toStdString();
    view->resize(kWindowSize);
    if (onScreen) {
        showWindow();
    }
}

void WizardHarness::showWindow() {
    view->show();
    view->requestActivate();
    // Key presses go to the focus item of the active window, so being visible is not enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    render();
}

QQuickItem* WizardHarness::find(const QString& objectName) const {
    return ItemTree::find(view->contentItem(),
                          [&](QQuickItem* item) { return item->objectName() == objectName; });
}

QQuickItem* WizardHarness::findIn(QQuickItem* scope, const char* objectName) {
    const QString name = QString::fromLatin1(objectName);
    return ItemTree::find(scope, [&](QQuickItem* item) { return item->objectName() == name; });
}

QQuickItem* WizardHarness::item(const QString& objectName) const {
    QQuickItem* found = find(objectName);
    // The failure is only recorded and null is still returned, so a caller that dereferences the
    // result needs the item to exist.
    EXPECT_NE(found, nullptr) << "no item named " << objectName.toStdString();
    return found;
}

std::vector<QQuickItem*> WizardHarness::visibleTexts() const {
    std::vector<QQuickItem*> texts;
    ItemTree::collectVisible(view->contentItem(), isText, texts);
    return texts;
}

std::vector<QQuickItem*> WizardHarness::visibleNamed(const QString& objectName) const {
    std::vector<QQuickItem*> items;
    ItemTree::collectVisible(
        view->contentItem(), [&](QQuickItem* item) { return item->objectName() == objectName; },
        items);
    return items;
}

QQuickItem* WizardHarness::primaryButton() const {
    const std::vector<QQuickItem*> buttons = visibleNamed(QStringLiteral("primaryButton"));
    return buttons.empty() ? nullptr : buttons.front();
}

void WizardHarness::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    // Pending layout changes are applied first, so the centre computed next is where the item
    // really is; the render after the click shows its effect.
    render();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    render();
}

void WizardHarness::pressKey(Qt::Key key) {
    QTest::keyClick(view.get(), key);
    render();
}

void WizardHarness::settle() {
    // The order matters: the workers finish first, then the events they posted are delivered, then
    // the due main queue work runs, then the result is drawn. Pool work started by that last queue
    // run needs another settle().
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    mainQueue.runDue();
    render();
}

QImage WizardHarness::render() {
    // Grabbing draws the window at once, so callers also use this just to bring the items up to
    // date and ignore the picture.
    return view->grabWindow();
}

void WizardHarness::saveScreenshot(const std::string& name) {
    const QString folder = QStringLiteral(VELVANE_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder already exists, so repeated runs can save into it.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file =
        folder + QStringLiteral("/wizard-%1.png").arg(QString::fromStdString(name));
    ASSERT_TRUE(render().save(file));
}

}  // namespace velvane::testing
