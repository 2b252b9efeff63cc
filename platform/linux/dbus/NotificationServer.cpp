#include "platform/linux/dbus/NotificationServer.h"

#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <utility>

namespace velvane {

NotificationServer::NotificationServer(const QDBusConnection& connection,
                                       std::chrono::milliseconds callTimeLimit,
                                       QString ownConnectionName)
    : connection_(connection),
      ownConnectionName_(std::move(ownConnectionName)),
      callTimeLimitMilliseconds_(static_cast<int>(callTimeLimit.count())),
      ownerWatcher_(QLatin1String(service), connection_, QDBusServiceWatcher::WatchForOwnerChange) {
    connection_.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface),
                        QStringLiteral("ActionInvoked"), this,
                        SLOT(receiveActionInvoked(uint, QString)));
    connection_.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface),
                        QStringLiteral("NotificationClosed"), this,
                        SLOT(receiveNotificationClosed(uint, uint)));
    connect(&ownerWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (onOwnerChanged) {
                    onOwnerChanged(owner);
                }
            });
}

NotificationServer::~NotificationServer() {
    if (!ownConnectionName_.isEmpty()) {
        QDBusConnection::disconnectFromBus(ownConnectionName_);
    }
}

void NotificationServer::getCapabilities(CapabilitiesAnswer answer) {
    call(methodCall("GetCapabilities"), [answer = std::move(answer)](const QDBusMessage& reply) {
        const QDBusReply<QStringList> capabilities(reply);
        answer(capabilities.isValid() ? std::optional(capabilities.value()) : std::nullopt,
               reply.service());
    });
}

void NotificationServer::notify(const FreedesktopNotice& notice, NotifyAnswer answer) {
    QDBusMessage message = methodCall("Notify");
    message << notice.appName << notice.replacesID << notice.appIcon << notice.summary
            << notice.body << notice.actions << notice.hints << notice.expireTimeout;
    call(message, [answer = std::move(answer)](const QDBusMessage& reply) {
        const QDBusReply<uint> id(reply);
        answer(id.isValid() && id.value() != 0 ? std::optional<quint32>(id.value()) : std::nullopt,
               reply.service());
    });
}

void NotificationServer::receiveActionInvoked(uint id, const QString& actionKey) {
    if (onActionInvoked) {
        onActionInvoked(id, actionKey);
    }
}

void NotificationServer::receiveNotificationClosed(uint id, uint /*reason*/) {
    if (onClosed) {
        onClosed(id);
    }
}

QDBusMessage NotificationServer::methodCall(const char* method) const {
    return QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                          QLatin1String(interface), QLatin1String(method));
}

// The answer comes from the event loop, never before this returns: on a connection that is
// closed as well, where the call fails at once.
void NotificationServer::call(const QDBusMessage& message,
                              std::function<void(const QDBusMessage&)> answer) {
    auto* pending = new QDBusPendingCallWatcher(
        connection_.asyncCall(message, callTimeLimitMilliseconds_), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                answer(finished->reply());
            });
}

}  // namespace velvane
