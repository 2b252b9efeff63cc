#include "platform/linux/wayland/gnome/GnomeShellWindows.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QList>
#include <cstdlib>

#include "platform/linux/dbus/BusNameOwner.h"
#include "platform/linux/wayland/CompositorProcess.h"
#include "platform/linux/wayland/gnome/GnomeShellExtension.h"
#include "platform/linux/wayland/gnome/ShellWindowDescription.h"
#include "platform/linux/wayland/gnome/ShellWindowsToken.h"

namespace velvane {

namespace {

const std::string uuid = GnomeShellExtension::uuid;

const std::string notEnabledLine = "Velvane: la extensión " + uuid +
                                   " de GNOME Shell no está activada; el modo privado no puede "
                                   "ocultar ventanas (actívela con: gnome-extensions enable " +
                                   uuid + ")";
const std::string disabledLine = "Velvane: la extensión " + uuid +
                                 " de GNOME Shell se desactivó; el modo privado no puede "
                                 "ocultar ventanas";
const std::string notInstalledLine = "Velvane: la extensión " + uuid +
                                     " de GNOME Shell no está instalada; el modo privado no "
                                     "puede ocultar ventanas";
const std::string outOfDateLine = "Velvane: la extensión " + uuid +
                                  " no es para esta versión de GNOME Shell y no se ejecuta; el "
                                  "modo privado no puede ocultar ventanas (activarla no sirve: "
                                  "hace falta un Velvane hecho para esta versión de GNOME)";
const std::string failedLine = "Velvane: la extensión " + uuid +
                               " de GNOME Shell falló al ejecutarse (el registro de GNOME Shell "
                               "dice por qué); el modo privado no puede ocultar ventanas";
// The Shell's ExtensionState values.
constexpr int kExtensionError = 3;
constexpr int kExtensionOutOfDate = 4;
const std::string shellMissingLine =
    "Velvane: GNOME Shell no está en el bus de sesión; el modo privado no puede ocultar ventanas";
const std::string noAnswerLine =
    "Velvane: GNOME Shell no respondió; el modo privado no puede ocultar ventanas";
const std::string answersLine = "Velvane: la extensión " + uuid +
                                " de GNOME Shell responde; el modo privado puede ocultar ventanas";

bool extensionObjectMissing(const QDBusError& error) {
    return error.type() == QDBusError::UnknownObject ||
           error.type() == QDBusError::UnknownInterface ||
           error.type() == QDBusError::UnknownMethod;
}

bool shellMissing(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::Disconnected;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

GnomeShellWindows::GnomeShellWindows(const QDBusConnection& connection, SystemLog& log,
                                     std::chrono::milliseconds callTimeLimit)
    : connection_(connection),
      log_(log),
      callTimeLimitMilliseconds_(static_cast<int>(callTimeLimit.count())),
      shellWatcher_(QLatin1String(GnomeShellExtension::service), connection_,
                    QDBusServiceWatcher::WatchForOwnerChange),
      displayName_(environmentValue("WAYLAND_DISPLAY")),
      token_(ShellWindowsToken::establish().value_or("")) {
    listenToShell();
}

GnomeShellWindows::~GnomeShellWindows() = default;

void GnomeShellWindows::listenToShell() {
    const QLatin1String service(GnomeShellExtension::service);
    connection_.connect(service, QLatin1String(GnomeShellExtension::path),
                        QLatin1String(GnomeShellExtension::interface), QStringLiteral("Changed"),
                        this, SLOT(receiveChanged()));
    connection_.connect(service, QLatin1String(GnomeShellExtension::extensionsPath),
                        QLatin1String(GnomeShellExtension::extensionsInterface),
                        QStringLiteral("ExtensionStateChanged"), this,
                        SLOT(receiveExtensionStateChanged(QString, QVariantMap)));
    connect(&shellWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this] { markChanged(); });
}

bool GnomeShellWindows::available() {
    refreshIfChanged();
    return reachability_ == ShellReachability::extensionAnswers;
}

std::vector<CompositorWindow> GnomeShellWindows::windows() {
    refreshIfChanged();
    return windows_;
}

std::optional<std::uint64_t> GnomeShellWindows::activeWindow() {
    refreshIfChanged();
    return active_;
}

void GnomeShellWindows::minimize(std::uint64_t window) {
    request("Minimize", window);
}

void GnomeShellWindows::minimizeAll(const std::vector<std::uint64_t>& windows) {
    if (minimizeAllUnknown_) {
        CompositorWindows::minimizeAll(windows);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(GnomeShellExtension::service), QLatin1String(GnomeShellExtension::path),
        QLatin1String(GnomeShellExtension::interface), QStringLiteral("MinimizeAll"));
    QList<qulonglong> ids;
    for (std::uint64_t window : windows) {
        ids.push_back(static_cast<qulonglong>(window));
    }
    call << QString::fromStdString(token_) << QVariant::fromValue(ids);
    send(call, [this, windows](const QDBusError& error) {
        if (error.type() == QDBusError::UnknownMethod) {
            minimizeAllUnknown_ = true;
            CompositorWindows::minimizeAll(windows);
        }
    });
}

void GnomeShellWindows::unminimize(std::uint64_t window) {
    request("Unminimize", window);
}

void GnomeShellWindows::activate(std::uint64_t window) {
    request("Activate", window);
}

void GnomeShellWindows::setChangeHandler(ChangeHandler handler) {
    changed_ = std::move(handler);
}

std::string GnomeShellWindows::displayName() {
    return displayName_;
}

std::string GnomeShellWindows::instanceName() {
    return CompositorProcess::describe(
        "gnome-shell",
        BusNameOwner::processID(connection_, QLatin1String(GnomeShellExtension::service)));
}

void GnomeShellWindows::receiveChanged() {
    markChanged();
}

void GnomeShellWindows::receiveExtensionStateChanged(const QString& changedUuid,
                                                     const QVariantMap& /*state*/) {
    if (changedUuid == QLatin1String(GnomeShellExtension::uuid)) {
        markChanged();
    }
}

void GnomeShellWindows::markChanged() {
    stale_ = true;
    if (changed_) {
        changed_();
    }
}

void GnomeShellWindows::refreshIfChanged() {
    if (stale_) {
        refresh();
    }
}

void GnomeShellWindows::refresh() {
    stale_ = false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(GnomeShellExtension::service), QLatin1String(GnomeShellExtension::path),
        QLatin1String(GnomeShellExtension::interface), QStringLiteral("ListWindows"));
    call << QString::fromStdString(token_);
    const QDBusMessage reply = connection_.call(call, QDBus::Block, callTimeLimitMilliseconds_);
    if (reply.type() == QDBusMessage::ReplyMessage && readListing(reply)) {
        reach(ShellReachability::extensionAnswers);
        return;
    }
    windows_.clear();
    active_.reset();
    reach(reachabilityAfter(reply));
}

ShellReachability GnomeShellWindows::reachabilityAfter(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage) {
        return ShellReachability::noAnswer;
    }
    const QDBusError error(reply);
    if (shellMissing(error)) {
        return ShellReachability::shellMissing;
    }
    if (!extensionObjectMissing(error)) {
        return ShellReachability::noAnswer;
    }
    return extensionReachability();
}

// The Shell's information on an extension it does not know is empty; an extension it knows
// has a state. A Shell that does not answer this is taken to know it.
ShellReachability GnomeShellWindows::extensionReachability() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(GnomeShellExtension::service),
                                       QLatin1String(GnomeShellExtension::extensionsPath),
                                       QLatin1String(GnomeShellExtension::extensionsInterface),
                                       QStringLiteral("GetExtensionInfo"));
    call << QString::fromLatin1(GnomeShellExtension::uuid);
    const QDBusReply<QVariantMap> info =
        connection_.call(call, QDBus::Block, callTimeLimitMilliseconds_);
    if (!info.isValid()) {
        return ShellReachability::extensionDisabled;
    }
    if (info.value().isEmpty()) {
        return ShellReachability::extensionNotInstalled;
    }
    switch (static_cast<int>(info.value().value(QStringLiteral("state")).toDouble())) {
        case kExtensionError:
            return ShellReachability::extensionFailed;
        case kExtensionOutOfDate:
            return ShellReachability::extensionOutOfDate;
        default:
            return ShellReachability::extensionDisabled;
    }
}

bool GnomeShellWindows::readListing(const QDBusMessage& reply) {
    const QList<QVariant> arguments = reply.arguments();
    if (arguments.size() != 2 || !arguments.at(0).canConvert<QDBusArgument>()) {
        return false;
    }
    const auto descriptions = qdbus_cast<QList<QVariantMap>>(arguments.at(0));
    windows_.clear();
    for (const QVariantMap& description : descriptions) {
        if (auto window = ShellWindowDescription::parse(description)) {
            windows_.push_back(std::move(*window));
        }
    }
    const auto focused = arguments.at(1).toULongLong();
    active_ = focused != 0 ? std::optional(focused) : std::nullopt;
    return true;
}

// One line for each time the extension goes out of reach, and one when it is back.
void GnomeShellWindows::reach(ShellReachability reachability) {
    const ShellReachability before = reachability_;
    reachability_ = reachability;
    if (reachability == before) {
        return;
    }
    switch (reachability) {
        case ShellReachability::extensionAnswers:
            if (before != ShellReachability::unknown) {
                log_.write(answersLine);
            }
            break;
        case ShellReachability::extensionDisabled:
            log_.write(before == ShellReachability::extensionAnswers ? disabledLine
                                                                     : notEnabledLine);
            break;
        case ShellReachability::extensionNotInstalled:
            log_.write(notInstalledLine);
            break;
        case ShellReachability::extensionOutOfDate:
            log_.write(outOfDateLine);
            break;
        case ShellReachability::extensionFailed:
            log_.write(failedLine);
            break;
        case ShellReachability::shellMissing:
            log_.write(shellMissingLine);
            break;
        case ShellReachability::noAnswer:
            log_.write(noAnswerLine);
            break;
        case ShellReachability::unknown:
            break;
    }
}

// The Shell answers the requests of one connection in order, so the next listing already
// shows the outcome. A failed request means the extension went away: the next listing tells.
void GnomeShellWindows::request(const char* method, std::uint64_t window) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(GnomeShellExtension::service), QLatin1String(GnomeShellExtension::path),
        QLatin1String(GnomeShellExtension::interface), QLatin1String(method));
    call << QString::fromStdString(token_) << static_cast<qulonglong>(window);
    send(call, {});
}

void GnomeShellWindows::send(QDBusMessage call,
                             const std::function<void(const QDBusError&)>& failed) {
    stale_ = true;
    auto* pending =
        new QDBusPendingCallWatcher(connection_.asyncCall(call, callTimeLimitMilliseconds_), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, failed](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (finished->isError()) {
                    stale_ = true;
                    if (failed) {
                        failed(finished->error());
                    }
                }
            });
}

std::unique_ptr<CompositorWindows> makeGnomeShellWindows(SystemLog& log) {
    return std::make_unique<GnomeShellWindows>(QDBusConnection::sessionBus(), log);
}

}  // namespace velvane
