#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <string>
#include <vector>

#include "tests/support/harness/ReceivedNotice.h"

namespace velvane::testing {

// A notification server of the test's own: it owns org.freedesktop.Notifications on the bus
// at the address, through a connection of its own in the test's process, records every call,
// answers as the test tells it, and sends ActionInvoked and NotificationClosed to the
// connection that posted the notice, as real servers do. Its ids start at 1, so a server made
// after another gives the ids of the first again. Destroying it takes it off the bus, which
// ends its unanswered calls.
class TestNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    enum class Answering {
        normally,
        // Every call gets an error reply.
        withErrors,
        // No call gets any reply.
        never,
    };

    // Throws std::runtime_error when the name cannot be taken.
    TestNotificationServer(const std::string& busAddress,
                           QStringList capabilities = {QStringLiteral("actions"),
                                                       QStringLiteral("body")});
    TestNotificationServer(const TestNotificationServer&) = delete;
    TestNotificationServer& operator=(const TestNotificationServer&) = delete;
    ~TestNotificationServer() override;

    void answer(Answering answering) { answering_ = answering; }

    const std::vector<ReceivedNotice>& notices() const { return notices_; }
    int capabilityRequests() const { return capabilityRequests_; }
    // The ids of the notices shown now, the newest last.
    std::vector<uint> shownIDs() const;

    // As the user picking the action with this key (or "default", a click on the notice).
    void invokeAction(uint id, const QString& actionKey);
    // As the user dismissing it (reason 2), or with another reason of the protocol.
    void close(uint id, uint reason = 2);

  public slots:
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesID, const QString& appIcon,
                             const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap& hints,
                             int expireTimeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version,
                                              QString& protocolVersion);

  private:
    // False when the call is to go without the reply.
    bool replies();
    uint idFor(uint replacesID);
    void sendToPoster(uint id, const QString& name, const QVariantList& arguments);

    QString connectionName_;
    QDBusConnection connection_;
    QStringList capabilities_;
    Answering answering_ = Answering::normally;
    std::vector<ReceivedNotice> notices_;
    int capabilityRequests_ = 0;
    // The connection that posted each notice shown now.
    std::map<uint, QString> shown_;
    uint lastID_ = 0;
};

}  // namespace velvane::testing
