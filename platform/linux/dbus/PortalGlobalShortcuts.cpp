#include "platform/linux/dbus/PortalGlobalShortcuts.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include "platform/linux/dbus/PortalShortcutEntry.h"
#include "platform/linux/dbus/PortalShortcutTrigger.h"

namespace velvane {

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The session's token names the shortcuts' group in KDE's settings, and KDE keeps the keys it
// bound for a group: a token of its own for each set of combinations puts a recorded one in
// force. A token holds only letters, digits and underscores.
QString sessionTokenFor(const QList<PortalShortcutEntry>& entries) {
    QString token = QStringLiteral("velvane");
    for (const PortalShortcutEntry& entry : entries) {
        token += u'_' + entry.id + u'_' +
                 entry.properties.value(QStringLiteral("preferred_trigger")).toString();
    }
    for (QChar& character : token) {
        const bool plain = (character >= u'a' && character <= u'z') ||
                           (character >= u'A' && character <= u'Z') ||
                           (character >= u'0' && character <= u'9');
        if (!plain) {
            character = u'_';
        }
    }
    return token;
}

// Where the portal puts the Request object of a call: the caller's unique name without its
// colon and with its dots as underscores, then the call's token.
QString requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    sender.remove(0, sender.startsWith(u':') ? 1 : 0).replace(u'.', u'_');
    return kPortalPath + QStringLiteral("/request/") + sender + u'/' + token;
}

QString pathOf(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

}  // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, DefaultsDatabase& store,
                                             SystemLog& log)
    : bus_(std::move(bus)), log_(log), recorded_(store, log) {
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    // The signals are matched by any sender and checked in the slots: a match on the portal's
    // well-known name can miss them when the name has not been resolved yet.
    // QtDBus connects a slot only once the types of its arguments are known to Qt.
    qRegisterMetaType<QDBusObjectPath>();
    const bool pressed =
        bus_.connect(QString(), kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                     SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    const bool released =
        bus_.connect(QString(), kPortalPath, kShortcutsInterface, QStringLiteral("Deactivated"),
                     this, SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    if (!pressed || !released) {
        log_.write(
            "Velvane: no se pueden recibir los atajos de teclado del portal GlobalShortcuts");
    }
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    closeSession();
}

void PortalGlobalShortcuts::define(const std::string& name,
                                   const KeyCombination& defaultCombination) {
    Shortcut& shortcut = shortcuts_[name];
    if (shortcut.defined) {
        return;
    }
    shortcut.defined = true;
    shortcut.defaultCombination = defaultCombination;
    scheduleSession();
}

void PortalGlobalShortcuts::onKeyDown(const std::string& name, Handler handler) {
    shortcuts_[name].keyDown = std::move(handler);
}

void PortalGlobalShortcuts::onKeyUp(const std::string& name, Handler handler) {
    shortcuts_[name].keyUp = std::move(handler);
}

void PortalGlobalShortcuts::onFailure(FailureHandler handler) {
    onFailure_ = std::move(handler);
}

void PortalGlobalShortcuts::record(const std::string& name, const KeyCombination& combination) {
    change(name, combination);
}

void PortalGlobalShortcuts::clear(const std::string& name) {
    change(name, std::nullopt);
}

std::optional<KeyCombination> PortalGlobalShortcuts::combination(const std::string& name) const {
    const auto shortcut = shortcuts_.find(name);
    if (shortcut == shortcuts_.end() || !shortcut->second.defined) {
        return std::nullopt;
    }
    return recorded_.combinationFor(name, shortcut->second.defaultCombination);
}

std::string PortalGlobalShortcuts::displayText(const std::string& name) const {
    const auto current = combination(name);
    return current ? current->displayText() : std::string();
}

std::optional<ShortcutFailure> PortalGlobalShortcuts::failure(const std::string& name) const {
    const auto shortcut = shortcuts_.find(name);
    if (shortcut == shortcuts_.end() || !combination(name)) {
        return std::nullopt;
    }
    return shortcut->second.failure;
}

void PortalGlobalShortcuts::change(const std::string& name,
                                   const std::optional<KeyCombination>& combination) {
    const auto shortcut = shortcuts_.find(name);
    if (shortcut == shortcuts_.end() || !shortcut->second.defined) {
        return;
    }
    recorded_.record(name, combination);
    scheduleSession();
}

// Several definitions and changes in one turn of the event loop make one session.
void PortalGlobalShortcuts::scheduleSession() {
    pending_ = true;
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] { openSession(); });
}

void PortalGlobalShortcuts::openSession() {
    scheduled_ = false;
    closeSession();
    const QVariant shortcuts = shortcutList();
    const auto entries = shortcuts.value<QList<PortalShortcutEntry>>();
    if (entries.isEmpty()) {
        pending_ = false;
        return;
    }
    sessionToken_ = sessionTokenFor(entries);
    const QString token = QStringLiteral("velvane%1").arg(++requests_);
    requestPath_ = requestPath(bus_.baseService(), token);
    bus_.connect(kPortal, requestPath_, QStringLiteral("org.freedesktop.portal.Request"),
                 QStringLiteral("Response"), this, SLOT(onSessionResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcutsInterface,
                                                       QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), sessionToken_},
                        {QStringLiteral("shortcuts"), shortcuts}};
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call, callTimeLimitMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    failAll("el portal GlobalShortcuts del escritorio no responde: " +
                            reply.error().message().toStdString());
                }
            });
}

void PortalGlobalShortcuts::closeSession() {
    if (!requestPath_.isEmpty()) {
        bus_.disconnect(kPortal, requestPath_, QStringLiteral("org.freedesktop.portal.Request"),
                        QStringLiteral("Response"), this,
                        SLOT(onSessionResponse(uint, QVariantMap)));
        requestPath_.clear();
    }
    if (session_.isEmpty()) {
        return;
    }
    bus_.call(QDBusMessage::createMethodCall(kPortal, session_,
                                             QStringLiteral("org.freedesktop.portal.Session"),
                                             QStringLiteral("Close")),
              QDBus::Block, callTimeLimitMilliseconds);
    session_.clear();
    for (auto& [name, shortcut] : shortcuts_) {
        shortcut.held = false;
    }
}

QVariant PortalGlobalShortcuts::shortcutList() const {
    QList<PortalShortcutEntry> entries;
    for (const auto& [name, shortcut] : shortcuts_) {
        if (const auto current = combination(name)) {
            const QString id = QString::fromStdString(name);
            entries.append({id,
                            {{QStringLiteral("description"), id},
                             {QStringLiteral("preferred_trigger"),
                              QString::fromStdString(portalShortcutTrigger(*current))}}});
        }
    }
    return QVariant::fromValue(entries);
}

void PortalGlobalShortcuts::onSessionResponse(uint response, const QVariantMap& results) {
    if (response != 0) {
        failAll("el portal GlobalShortcuts del escritorio no abrió la sesión (respuesta " +
                std::to_string(response) + ")");
        return;
    }
    session_ = pathOf(results.value(QStringLiteral("session_handle")));
    portal_ = calledFromDBus() ? message().service() : QString();
    pending_ = false;
    for (auto& [name, shortcut] : shortcuts_) {
        shortcut.failure.reset();
    }
}

void PortalGlobalShortcuts::onActivated(const QDBusObjectPath& session, const QString& shortcut,
                                        qulonglong, const QVariantMap&) {
    const auto found = shortcuts_.find(shortcut.toStdString());
    if (!fromThisSession(session) || found == shortcuts_.end() || found->second.held) {
        return;
    }
    found->second.held = true;
    if (found->second.keyDown) {
        found->second.keyDown();
    }
}

void PortalGlobalShortcuts::onDeactivated(const QDBusObjectPath& session, const QString& shortcut,
                                          qulonglong, const QVariantMap&) {
    const auto found = shortcuts_.find(shortcut.toStdString());
    if (!fromThisSession(session) || found == shortcuts_.end() || !found->second.held) {
        return;
    }
    found->second.held = false;
    if (found->second.keyUp) {
        found->second.keyUp();
    }
}

bool PortalGlobalShortcuts::fromThisSession(const QDBusObjectPath& session) const {
    return !session_.isEmpty() && session.path() == session_ && calledFromDBus() &&
           message().service() == portal_;
}

void PortalGlobalShortcuts::failAll(const std::string& reason) {
    pending_ = false;
    log_.write("Velvane: los atajos de teclado globales no están disponibles: " + reason);
    for (auto& [name, shortcut] : shortcuts_) {
        if (combination(name) && shortcut.failure != ShortcutFailure::unavailable) {
            shortcut.failure = ShortcutFailure::unavailable;
            if (onFailure_) {
                onFailure_(name, ShortcutFailure::unavailable);
            }
        }
    }
}

}  // namespace velvane
