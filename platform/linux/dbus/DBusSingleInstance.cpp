#include "platform/linux/dbus/DBusSingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/linux/dbus/FreedesktopApplicationAdaptor.h"

namespace velvane {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Application");

QDBusMessage requestTo(const QString& method) {
    return QDBusMessage::createMethodCall(QLatin1String(DBusSingleInstance::serviceName),
                                          QLatin1String(DBusSingleInstance::objectPath), kInterface,
                                          method);
}

bool forwardToRunningInstance(QDBusConnection& bus, const std::optional<std::string>& action) {
    QDBusMessage request =
        requestTo(action ? QStringLiteral("ActivateAction") : QStringLiteral("Activate"));
    if (action) {
        request << QString::fromStdString(*action) << QVariantList();
    }
    request << QVariantMap();
    const QDBusMessage reply =
        bus.call(request, QDBus::Block, DBusSingleInstance::activationTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

DBusSingleInstance::DBusSingleInstance() = default;

DBusSingleInstance::~DBusSingleInstance() {
    if (exported_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QLatin1String(serviceName));
        bus.unregisterObject(QLatin1String(objectPath));
    }
}

SingleInstance::Role DBusSingleInstance::claim(const std::optional<std::string>& action,
                                               SingleInstanceRequests requests) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return Role::alone;
    }
    // The object is in place before the name is taken, so that a request that follows the
    // name at once finds it.
    auto exported = std::make_unique<QObject>();
    new FreedesktopApplicationAdaptor(exported.get(), std::move(requests));
    if (!bus.registerObject(QLatin1String(objectPath), exported.get())) {
        return Role::alone;
    }
    if (bus.registerService(QLatin1String(serviceName))) {
        exported_ = std::move(exported);
        return Role::first;
    }
    bus.unregisterObject(QLatin1String(objectPath));
    return forwardToRunningInstance(bus, action) ? Role::forwarded : Role::alone;
}

}  // namespace velvane
