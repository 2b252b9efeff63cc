// The least a Qt Quick tray program does: a tray icon whose left click shows a frameless
// 700x618 Qt Quick window with a line of text. Escape or a second click hides it again.
#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QQuickView>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>
#include <algorithm>

namespace {

constexpr QSize kPanelSize{700, 618};
constexpr int kIconSize = 22;

QIcon trayImage() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5b, 0x3f, 0xd9));
    painter.drawEllipse(2, 2, kIconSize - 4, kIconSize - 4);
    return QIcon(pixmap);
}

// Centred under the icon (under the pointer when the tray does not tell where the icon is),
// and kept inside the screen's free area.
QRect panelFrame(const QSystemTrayIcon& icon) {
    const QRect iconFrame = icon.geometry();
    const QPoint anchor =
        iconFrame.isValid() ? QPoint(iconFrame.center().x(), iconFrame.bottom()) : QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QRect frame(QPoint(anchor.x() - kPanelSize.width() / 2, anchor.y() + 1), kPanelSize);
    if (screen == nullptr) {
        return frame;
    }
    const QRect area = screen->availableGeometry();
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    return frame;
}

void togglePanel(QQuickView& panel, const QSystemTrayIcon& icon) {
    if (panel.isVisible()) {
        panel.hide();
        return;
    }
    if (panel.source().isEmpty()) {
        panel.setSource(QUrl(QStringLiteral("qrc:/minimal-tray/MinimalTrayPanel.qml")));
    }
    panel.setGeometry(panelFrame(icon));
    panel.show();
    panel.raise();
    panel.requestActivate();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velvane-bench-minimal-tray"));
    QApplication::setQuitOnLastWindowClosed(false);

    QQuickView panel;
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel.setColor(Qt::white);
    panel.setResizeMode(QQuickView::SizeRootObjectToView);

    QSystemTrayIcon icon(trayImage());
    icon.setToolTip(QStringLiteral("Minimal tray program"));
    QObject::connect(&icon, &QSystemTrayIcon::activated,
                     [&](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) {
                             togglePanel(panel, icon);
                         }
                     });
    icon.show();
    return application.exec();
}
