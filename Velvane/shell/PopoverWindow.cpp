#include "Velvane/shell/PopoverWindow.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QtMath>

#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/panel/ReadinessPanelViews.h"
#include "Velvane/shell/PopoverPlacement.h"
#include "Velvane/shell/SceneGraphBackend.h"

namespace velvane {

PopoverWindow::PopoverWindow(QObject* parent) : QObject(parent) {}

PopoverWindow::~PopoverWindow() {
    if (view_) {
        disconnect(view_.get(), nullptr, this, nullptr);
        view_->setSource(QUrl());
    }
}

QQuickView& PopoverWindow::view() {
    if (!view_) {
        SceneGraphBackend::chooseOnce();
        view_ = std::make_unique<QQuickView>();
        view_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        view_->setTitle(QStringLiteral("Velvane"));
        view_->setColor(Qt::white);
        view_->setResizeMode(QQuickView::SizeRootObjectToView);
        connect(view_.get(), &QWindow::visibleChanged, this, &PopoverWindow::visibilityChanged);
    }
    return *view_;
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
    QQuickView& window = view();
    ReadinessPanelViews::prepareEngine(*window.engine(), *panel_);
    window.setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(panel_.get())}});
    window.setSource(ReadinessPanelViews::meetingReadinessView());
    drawAhead();
}

// The software scene graph can draw a window that is not shown. Drawing the new panel once
// while it waits fills the caches of glyphs and pictures, so its first frame on screen only
// paints.
void PopoverWindow::drawAhead() {
    if (!SceneGraphBackend::usesSoftware() || view_->isVisible()) {
        return;
    }
    const QQuickItem* root = view_->rootObject();
    if (root == nullptr) {
        return;
    }
    if (view_->size().isEmpty()) {
        view_->resize(qCeil(root->implicitWidth()), qCeil(root->implicitHeight()));
    }
    (void)view_->grabWindow();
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
    QQuickView& window = view();
    window.setGeometry(frame);
    window.show();
    window.raise();
}

void PopoverWindow::makeKey() {
    if (view_) {
        view_->requestActivate();
    }
}

void PopoverWindow::close() {
    if (view_) {
        view_->hide();
    }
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
