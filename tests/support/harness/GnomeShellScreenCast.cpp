/*
 * Drives Mutter's screen cast service over D-Bus: the constructor creates a session, has it record
 * a monitor and starts it, and the session's object path is what the later calls share. Each call
 * blocks and turns a failed reply into an exception, so the first step that fails ends the
 * constructor.
 */
#include "tests/support/harness/GnomeShellScreenCast.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>
#include <stdexcept>

namespace velvane::testing {

namespace {

constexpr int kCallTimeLimitMilliseconds = 5000;
const QString kService = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString kSessionInterface = QStringLiteral("org.gnome.Mutter.ScreenCast.Session");

QDBusMessage call(const QDBusConnection& connection, const QString& path, const QString& interface,
                  const QString& method, const QList<QVariant>& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = connection.call(message, QDBus::Block, kCallTimeLimitMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("ScreenCast " + method.toStdString() +
                                 " failed: " + reply.errorMessage().toStdString());
    }
    return reply;
}

QString objectPath(const QDBusMessage& reply) {
    // value(0) gives an invalid variant when the reply has no arguments, so the path is then empty
    // and nothing is read past the end of the list.
    return qvariant_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
}

}  // namespace

GnomeShellScreenCast::GnomeShellScreenCast(const QDBusConnection& connection)
    : connection_(connection) {
    session_ = objectPath(call(connection_, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
                               QStringLiteral("org.gnome.Mutter.ScreenCast"),
                               QStringLiteral("CreateSession"), {QVariantMap()}));
    // An empty connector names the primary monitor.
    call(connection_, session_, kSessionInterface, QStringLiteral("RecordMonitor"),
         {QString(), QVariantMap()});
    call(connection_, session_, kSessionInterface, QStringLiteral("Start"));
}

GnomeShellScreenCast::~GnomeShellScreenCast() {
    try {
        stop();
    } catch (const std::runtime_error&) {
        // The Shell is gone, and the cast with it.
    }
}

void GnomeShellScreenCast::stop() {
    if (session_.isEmpty()) {
        return;
    }
    const QString session = session_;
    // Cleared before the call, so that a Stop that throws is not sent a second time by the
    // destructor, and a repeated stop() does nothing.
    session_.clear();
    call(connection_, session, kSessionInterface, QStringLiteral("Stop"));
}

}  // namespace velvane::testing
