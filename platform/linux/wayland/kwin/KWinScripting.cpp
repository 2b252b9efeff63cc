/*
 * Loads, starts, queries and unloads KWin scripts through KWin's scripting object on the bus. The
 * requests to that object go through call(), which blocks until the reply or the time limit and
 * returns an error text, or nothing on success. A caller therefore has to read an empty optional
 * as success.
 */
#include "platform/linux/wayland/kwin/KWinScripting.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <fstream>

namespace velvane {

namespace {

const QString kPath = QStringLiteral("/Scripting");
const QString kInterface = QStringLiteral("org.kde.kwin.Scripting");

}  // namespace

// Gives the unique name of the connection behind the service, such as ":1.42", which is the form
// message senders have. Empty when the bus cannot be asked or nobody owns the service.
QString KWinScripting::owner() const {
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus == nullptr) {
        return {};
    }
    const QDBusReply<QString> reply = bus->serviceOwner(QLatin1String(serviceName));
    return reply.isValid() ? reply.value() : QString();
}

std::optional<std::string> KWinScripting::load(const std::filesystem::path& file,
                                               const QString& name) {
    // KWin takes any path and fails only when the script runs, without a word on the bus.
    if (!std::ifstream(file).good()) {
        return "no se puede leer el script " + file.string();
    }
    // Clears a script still loaded under this name; the result is ignored, since there may be
    // none.
    unload(name);
    QVariant id;
    if (auto error = call(QStringLiteral("loadScript"),
                          {QString::fromStdString(file.string()), name}, &id)) {
        return error;
    }
    // The call itself can succeed and still bring a refusal, told by a negative ID; 0 is accepted.
    if (id.toInt() < 0) {
        return "KWin rechazó el script " + file.string();
    }
    return call(QStringLiteral("start"), {});
}

bool KWinScripting::isLoaded(const QString& name) {
    QVariant loaded;
    // call() returns an error or nothing, hence the negation. False can also mean that KWin did
    // not answer.
    return !call(QStringLiteral("isScriptLoaded"), {name}, &loaded) && loaded.toBool();
}

void KWinScripting::unload(const QString& name) {
    call(QStringLiteral("unloadScript"), {name});
}

std::optional<std::string> KWinScripting::call(const QString& method, const QVariantList& arguments,
                                               QVariant* answer) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(serviceName), kPath, kInterface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, callTimeLimitMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return "KWin no respondió a " + method.toStdString() + ": " +
               reply.errorMessage().toStdString();
    }
    // value(0) gives an invalid QVariant when the reply has no arguments. After an error `answer`
    // is left untouched.
    if (answer != nullptr) {
        *answer = reply.arguments().value(0);
    }
    return std::nullopt;
}

}  // namespace velvane
