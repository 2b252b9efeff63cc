#include "Velvane/shell/TrayStatusItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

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

}  // namespace

TrayStatusItem::TrayStatusItem(QObject* parent) : QObject(parent) {
    icon_.setToolTip(QStringLiteral("Velvane"));
}

void TrayStatusItem::create(ClickHandler onClick) {
    onClick_ = std::move(onClick);
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayStatusItem::activated);
}

void TrayStatusItem::setImage(const StatusImage& image) {
    icon_.setIcon(image.icon);
    // The tray is offered the icon once it has a picture.
    if (onClick_ && !icon_.isVisible()) {
        icon_.show();
    }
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
