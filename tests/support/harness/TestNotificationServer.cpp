#include "tests/support/harness/TestNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <atomic>
#include <stdexcept>
#include <utility>

namespace velvane::testing {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QString newConnectionName() {
    static std::atomic<int> count = 0;
    return QStringLiteral("velvane-test-notification-server-%1").arg(++count);
}

}  // namespace

TestNotificationServer::TestNotificationServer(const std::string& busAddress,
                                               QStringList capabilities)
    : connectionName_(newConnectionName()),
      connection_(
          QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_)),
      capabilities_(std::move(capabilities)) {
    const bool exported =
        connection_.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
    if (!exported || !connection_.registerService(kService)) {
        QDBusConnection::disconnectFromBus(connectionName_);
        throw std::runtime_error("the test notification server could not take its name: " +
                                 connection_.lastError().message().toStdString());
    }
}

TestNotificationServer::~TestNotificationServer() {
    connection_.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(connectionName_);
}

std::vector<uint> TestNotificationServer::shownIDs() const {
    std::vector<uint> ids;
    for (const auto& entry : shown_) {
        ids.push_back(entry.first);
    }
    return ids;
}

void TestNotificationServer::invokeAction(uint id, const QString& actionKey) {
    sendToPoster(id, QStringLiteral("ActionInvoked"), {id, actionKey});
}

void TestNotificationServer::close(uint id, uint reason) {
    sendToPoster(id, QStringLiteral("NotificationClosed"), {id, reason});
    shown_.erase(id);
}

QStringList TestNotificationServer::GetCapabilities() {
    ++capabilityRequests_;
    return replies() ? capabilities_ : QStringList();
}

uint TestNotificationServer::Notify(const QString& appName, uint replacesID, const QString& appIcon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int expireTimeout) {
    ReceivedNotice notice{
        message().service(), appName, replacesID, appIcon, summary, body, actions, hints,
        expireTimeout};
    if (replies()) {
        notice.id = idFor(replacesID);
        shown_[notice.id] = notice.sender;
    }
    notices_.push_back(notice);
    return notice.id;
}

void TestNotificationServer::CloseNotification(uint id) {
    if (replies()) {
        close(id, 3);
    }
}

QString TestNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& protocolVersion) {
    vendor = QStringLiteral("Velvane tests");
    version = QStringLiteral("1");
    protocolVersion = QStringLiteral("1.2");
    return replies() ? QStringLiteral("velvane-test-notification-server") : QString();
}

bool TestNotificationServer::replies() {
    switch (answering_) {
        case Answering::normally:
            return true;
        case Answering::withErrors:
            sendErrorReply(QDBusError::Failed, QStringLiteral("told to fail"));
            return false;
        case Answering::never:
            setDelayedReply(true);
            return false;
    }
    return false;
}

// A known id is replaced; any other one gets a new notice, as after a restart.
uint TestNotificationServer::idFor(uint replacesID) {
    return shown_.contains(replacesID) ? replacesID : ++lastID_;
}

void TestNotificationServer::sendToPoster(uint id, const QString& name,
                                          const QVariantList& arguments) {
    const auto poster = shown_.find(id);
    if (poster == shown_.end()) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createTargetedSignal(poster->second, kPath, kInterface, name);
    signal.setArguments(arguments);
    connection_.send(signal);
}

}  // namespace velvane::testing
