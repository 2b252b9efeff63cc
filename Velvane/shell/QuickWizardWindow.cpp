#include "Velvane/shell/QuickWizardWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "Velvane/panel/QmlModule.h"

namespace velvane {

QuickWizardWindow::QuickWizardWindow(OnboardingViewModel& vm, QObject* parent) : QObject(parent) {
    // An ordinary window, so that it appears in the taskbar and the window switcher while open.
    view_.setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The wizard shows no title of its own; the window manager's title bar and the taskbar still
    // need a name, and an empty title would show the executable's.
    view_.setTitle(QStringLiteral("Velvane"));
    view_.setColor(Qt::white);
    view_.setMinimumSize(size);
    view_.setMaximumSize(size);
    view_.resize(size);
    view_.setResizeMode(QQuickView::SizeRootObjectToView);
    view_.installEventFilter(this);
    QmlModule::prepareEngine(*view_.engine());
    view_.setInitialProperties({{QStringLiteral("vm"), QVariant::fromValue(&vm)}});
    view_.setSource(wizardView());
}

QuickWizardWindow::~QuickWizardWindow() {
    view_.removeEventFilter(this);
    view_.setSource(QUrl());
}

QUrl QuickWizardWindow::wizardView() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Velvane/onboarding/OnboardingWizardView.qml"));
}

void QuickWizardWindow::present() {
    const QScreen* screen =
        view_.screen() != nullptr ? view_.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        view_.setPosition(frame.topLeft());
    }
    view_.show();
    view_.raise();
    view_.requestActivate();
}

void QuickWizardWindow::close() {
    view_.close();
}

void QuickWizardWindow::setWillCloseHandler(std::function<void()> handler) {
    willCloseHandler_ = std::move(handler);
}

// Both the close button and close() send the window a close event before it goes.
bool QuickWizardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Close && willCloseHandler_) {
        willCloseHandler_();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velvane
