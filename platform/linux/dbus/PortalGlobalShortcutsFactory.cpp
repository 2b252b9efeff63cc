#include "platform/linux/dbus/PortalGlobalShortcutsFactory.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/linux/dbus/PortalGlobalShortcuts.h"

namespace velvane {

bool globalShortcutsPortalAvailable() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.portal.GlobalShortcuts") << QStringLiteral("version");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        call, QDBus::Block, PortalGlobalShortcuts::callTimeLimitMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}

std::unique_ptr<GlobalShortcutService> makePortalGlobalShortcuts(DefaultsDatabase& store,
                                                                 SystemLog& log) {
    return std::make_unique<PortalGlobalShortcuts>(QDBusConnection::sessionBus(), store, log);
}

}  // namespace velvane
