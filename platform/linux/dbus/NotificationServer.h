#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/linux/dbus/FreedesktopNotice.h"

namespace velvane {

// The desktop's notification server, org.freedesktop.Notifications, over one bus connection.
// Calls are asynchronous and given up after the time limit; their answers, the server's
// signals and changes of its owner are delivered on the GUI thread. Servers send their signals
// only to the connection that called Notify, so both go through the same one.
class NotificationServer : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";
    static constexpr const char* interface = "org.freedesktop.Notifications";

    // Each answer names the unique bus name of the server that gave it. None when the call
    // failed or timed out, or the notice got no id.
    using CapabilitiesAnswer =
        std::function<void(std::optional<QStringList> capabilities, const QString& server)>;
    using NotifyAnswer = std::function<void(std::optional<quint32> id, const QString& server)>;

    // `ownConnectionName` names a connection made for this server alone, which it closes when
    // it is destroyed; empty for a shared one.
    NotificationServer(const QDBusConnection& connection, std::chrono::milliseconds callTimeLimit,
                       QString ownConnectionName = {});
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;
    ~NotificationServer() override;

    bool connected() const { return connection_.isConnected(); }

    void getCapabilities(CapabilitiesAnswer answer);
    void notify(const FreedesktopNotice& notice, NotifyAnswer answer);

    std::function<void(quint32 id, const QString& actionKey)> onActionInvoked;
    std::function<void(quint32 id)> onClosed;
    // Another connection owns the server's name now (its unique name), or none does (empty).
    std::function<void(const QString& owner)> onOwnerChanged;

  private slots:
    void receiveActionInvoked(uint id, const QString& actionKey);
    void receiveNotificationClosed(uint id, uint reason);

  private:
    QDBusMessage methodCall(const char* method) const;
    void call(const QDBusMessage& message, std::function<void(const QDBusMessage&)> answer);

    QDBusConnection connection_;
    QString ownConnectionName_;
    int callTimeLimitMilliseconds_;
    QDBusServiceWatcher ownerWatcher_;
};

}  // namespace velvane
