#include "Velvane/shell/PopoverWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/panel/ReadinessPanelViews.h"
#include "Velvane/shell/PopoverPlacement.h"

namespace velvane {

PopoverWindow::PopoverWindow(QObject* parent) : QObject(parent) {
    view_.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    view_.setTitle(QStringLiteral("Velvane"));
    view_.setColor(Qt::white);
    view_.setResizeMode(QQuickView::SizeRootObjectToView);
    connect(&view_, &QWindow::visibleChanged, this, &PopoverWindow::visibilityChanged);
}

PopoverWindow::~PopoverWindow() {
    disconnect(&view_, nullptr, this, nullptr);
    view_.setSource(QUrl());
}

void PopoverWindow::setClosedHandler(std::function<void()> handler) {
    closedHandler_ = std::move(handler);
}

void PopoverWindow::setContent(std::unique_ptr<ReadinessPanelModel> panel) {
    // The views of the previous panel still refer to its model until they are gone.
    if (panel_) {
        panel_.release()->deleteLater();
    }
    panel_ = std::move(panel);
    ReadinessPanelViews::prepareEngine(*view_.engine(), *panel_);
    view_.setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(panel_.get())}});
    view_.setSource(ReadinessPanelViews::meetingReadinessView());
}

void PopoverWindow::show(QSize contentSize, QPoint anchor) {
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect frame = screen != nullptr
                            ? PopoverPlacement::frame(anchor, contentSize, screen->geometry(),
                                                      screen->availableGeometry())
                            : QRect(anchor, contentSize);
    view_.setGeometry(frame);
    view_.show();
    view_.raise();
}

void PopoverWindow::makeKey() {
    view_.requestActivate();
}

void PopoverWindow::close() {
    view_.hide();
}

void PopoverWindow::closeWhenApplicationLosesFocus() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive && isShown()) {
                    close();
                }
            });
}

void PopoverWindow::visibilityChanged(bool visible) {
    if (!visible && closedHandler_) {
        closedHandler_();
    }
}

}  // namespace velvane
