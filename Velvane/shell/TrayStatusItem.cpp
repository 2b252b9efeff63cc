#include "Velvane/shell/TrayStatusItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>

#include "Velvane/shell/TrayIconShade.h"

namespace velvane {

namespace {

// The tray reports presses, not releases, and no buttons beyond these; a double click counts as
// the second of two clicks.
std::optional<StatusItemEvent::Kind> kindOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            return StatusItemEvent::Kind::leftMouseUp;
        case QSystemTrayIcon::Context:
            return StatusItemEvent::Kind::rightMouseUp;
        case QSystemTrayIcon::MiddleClick:
            return StatusItemEvent::Kind::other;
        case QSystemTrayIcon::Unknown:
            break;
    }
    return std::nullopt;
}

// How often, and for how long at most, the icon's place is looked at after it was offered.
constexpr int kBackgroundCheckMilliseconds = 250;
constexpr int kBackgroundChecks = 40;

}  // namespace

TrayStatusItem::TrayStatusItem(QObject* parent) : QObject(parent) {
    icon_.setToolTip(QStringLiteral("Velvane"));
    backgroundCheck_.setInterval(kBackgroundCheckMilliseconds);
    connect(&backgroundCheck_, &QTimer::timeout, this, &TrayStatusItem::matchTrayBackground);
}

void TrayStatusItem::create(ClickHandler onClick) {
    onClick_ = std::move(onClick);
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayStatusItem::activated);
}

QString TrayStatusItem::themeIconName(const QString& imageName) {
    return QStringLiteral("app.velvane.Velvane-%1-symbolic").arg(imageName);
}

void TrayStatusItem::setImage(const StatusImage& image) {
    image_ = image;
    showImage();
    // The tray is offered the icon once it has a picture.
    if (onClick_ && !icon_.isVisible()) {
        icon_.show();
        checksLeft_ = kBackgroundChecks;
        backgroundCheck_.start();
    }
}

void TrayStatusItem::showImage() {
    const QRect place = icon_.geometry();
    if (shade_ && place.isValid()) {
        icon_.setIcon(TrayIconShade::inColour(image_.icon, *shade_, place.size()));
        return;
    }
    // An icon from the theme carries its name, which Qt hands to a StatusNotifierItem host.
    const QString themed = themeIconName(image_.name);
    icon_.setIcon(QIcon::hasThemeIcon(themed) ? QIcon::fromTheme(themed) : image_.icon);
}

void TrayStatusItem::matchTrayBackground() {
    if (--checksLeft_ <= 0) {
        backgroundCheck_.stop();
    }
    const std::optional<QColor> background = trayBackground();
    if (!background) {
        return;
    }
    const QColor shade = TrayIconShade::shadeAgainst(*background);
    if (shade != shade_) {
        shade_ = shade;
        showImage();
    }
}

// What the screen shows where the picture leaves the icon transparent.
std::optional<QColor> TrayStatusItem::trayBackground() const {
    const QRect place = icon_.geometry();
    QScreen* screen = place.isValid() ? QGuiApplication::screenAt(place.center()) : nullptr;
    if (screen == nullptr) {
        return std::nullopt;
    }
    const QRect local = place.translated(-screen->geometry().topLeft());
    const QImage onScreen =
        screen->grabWindow(0, local.x(), local.y(), local.width(), local.height())
            .toImage()
            .scaled(place.size());
    return TrayIconShade::backgroundBehind(onScreen,
                                           TrayIconShade::drawn(image_.icon, place.size()));
}

void TrayStatusItem::activated(QSystemTrayIcon::ActivationReason reason) {
    std::optional<StatusItemEvent> event;
    if (const std::optional<StatusItemEvent::Kind> kind = kindOf(reason)) {
        // The tray protocol carries no modifiers; on X11 the keyboard's own state tells.
        const bool control =
            QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
        event = StatusItemEvent{*kind, control};
    }
    // Handled once the tray's call has returned: the menu runs an event loop of its own until
    // it closes, and a tray host that asked over D-Bus waits for the answer meanwhile.
    QMetaObject::invokeMethod(
        this, [this, event] { onClick_(event); }, Qt::QueuedConnection);
}

void TrayStatusItem::popUpMenu(const std::vector<StatusMenuEntry>& entries) {
    QMenu menu;
    for (const StatusMenuEntry& entry : entries) {
        if (entry.isSeparator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.title);
        action->setEnabled(entry.enabled());
        if (entry.enabled()) {
            connect(action, &QAction::triggered, &menu, entry.action);
        }
    }
    menu.exec(QCursor::pos());
}

}  // namespace velvane
