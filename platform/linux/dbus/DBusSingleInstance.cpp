#include "platform/linux/dbus/DBusSingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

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

bool nameHasOwner(QDBusConnection& bus) {
    const QDBusReply<bool> owned =
        bus.interface()->isServiceRegistered(QLatin1String(DBusSingleInstance::serviceName));
    return !owned.isValid() || owned.value();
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
    auto exported = std::make_unique<FreedesktopApplicationObject>();
    new FreedesktopApplicationAdaptor(exported.get(), std::move(requests));
    // A second attempt is for an owner that ended between the two calls.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The object is in place before the name is taken, so that a request that follows the
        // name at once finds it.
        if (!bus.registerObject(QLatin1String(objectPath), exported.get())) {
            return Role::alone;
        }
        if (bus.registerService(QLatin1String(serviceName))) {
            exported_ = std::move(exported);
            return Role::first;
        }
        bus.unregisterObject(QLatin1String(objectPath));
        if (forwardToRunningInstance(bus, action)) {
            return Role::forwarded;
        }
        if (nameHasOwner(bus)) {
            return Role::unanswered;
        }
    }
    return Role::unanswered;
}

}  // namespace velvane
