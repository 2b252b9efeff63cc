/*
 * Keeps KWin's window list current through a script loaded into KWin, and passes requests back to
 * that script. load() starts the script, onReport fills list_ and tells the change handler, and
 * request() queues a verb with a window's UUID on the endpoint. Two flags carry the state: loaded_
 * says the script was started and is not known to have stopped, reported_ that a usable report has
 * come since. Both fall when KWin's bus name changes owner, and the script is loaded afresh for a
 * new owner.
 */
#include "platform/linux/wayland/kwin/KWinWindows.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

#include "platform/linux/dbus/BusNameOwner.h"
#include "platform/linux/wayland/CompositorProcess.h"

namespace velvane {

namespace {

constexpr const char* kOutOfReach = "Velvane: las ventanas de KWin no están al alcance: ";

// A request as the log says it was not done ("no se ha minimizado").
const char* participle(const std::string& verb) {
    if (verb == "minimize") {
        return "minimizado";
    }
    if (verb == "unminimize") {
        return "mostrado";
    }
    // Any verb other than the two above counts as activate, here and in reflexive().
    return "activado";
}

// A request as the log says it could not be done ("antes de poder minimizarse").
const char* reflexive(const std::string& verb) {
    if (verb == "minimize") {
        return "minimizarse";
    }
    if (verb == "unminimize") {
        return "mostrarse";
    }
    return "activarse";
}

}  // namespace

KWinWindows::KWinWindows(QDBusConnection bus, std::filesystem::path script, std::string displayName,
                         SystemLog& log)
    : bus_(std::move(bus)),
      script_(std::move(script)),
      displayName_(std::move(displayName)),
      log_(log),
      scripting_(bus_) {
    endpoint_ = std::make_unique<KWinScriptEndpoint>(
        bus_,
        KWinScriptEndpoint::Handlers{[this](const std::string& state) { onReport(state); },
                                     [this](const std::string& request) { onMissed(request); },
                                     [this] {
                                         log_.write(
                                             "Velvane: el script de KWin de Velvane dejó de pedir "
                                             "solicitudes; se vuelve a cargar");
                                         load();
                                     },
                                     [this] { onPollLate(); }});
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        QLatin1String(KWinScripting::serviceName), bus_, QDBusServiceWatcher::WatchForOwnerChange);
    // With endpoint_ as the context object, the connection ends when the endpoint is destroyed, so
    // the lambda does not run after that. The timer's connection below works the same way.
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, endpoint_.get(),
                     [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                         onKWinOwnerChanged(oldOwner, newOwner);
                     });
    firstReport_.setSingleShot(true);
    firstReport_.setInterval(firstReportMilliseconds);
    QObject::connect(&firstReport_, &QTimer::timeout, endpoint_.get(),
                     [this] { checkFirstReport(); });
    // Comes last because load() uses the endpoint and the timer set up above.
    load();
}

KWinWindows::~KWinWindows() {
    // Without the watcher, a change of KWin's owner can no longer start a load() during the
    // teardown. The unload is skipped when no script is held to be loaded.
    watcher_.reset();
    if (loaded_) {
        scripting_.unload(QLatin1String(scriptName));
    }
}

void KWinWindows::minimize(std::uint64_t window) {
    request("minimize", window);
}

void KWinWindows::unminimize(std::uint64_t window) {
    request("unminimize", window);
}

void KWinWindows::activate(std::uint64_t window) {
    request("activate", window);
}

// Starts the script from the beginning, whatever state the last one was in. Both flags fall first,
// so each early return leaves available() false with the cause in the log. The window list is not
// touched: it holds the former windows until the next report replaces them.
void KWinWindows::load() {
    loaded_ = false;
    reported_ = false;
    endpoint_->dropPoll();
    if (!endpoint_->exported()) {
        log_.write(std::string(kOutOfReach) +
                   "no se puede exportar en el bus de sesión el objeto del script de KWin de "
                   "Velvane");
        return;
    }
    if (!ownsServiceName()) {
        log_.write(std::string(kOutOfReach) + "el script de KWin de Velvane informa a " +
                   serviceName + ", que este proceso no posee en el bus de sesión");
        return;
    }
    const QString kwin = scripting_.owner();
    if (kwin.isEmpty()) {
        log_.write(std::string(kOutOfReach) + "KWin no está en el bus de sesión");
        return;
    }
    // Has to come before the script is loaded, so that the endpoint knows KWin's bus name by the
    // time the script calls it.
    endpoint_->trust(kwin);
    if (const auto error = scripting_.load(script_, QLatin1String(scriptName))) {
        log_.write(std::string(kOutOfReach) +
                   "el script de KWin de Velvane no se cargó: " + *error);
        return;
    }
    // onReport drops reports while this is false. The timer then gives the script 2000 ms to send
    // its first one.
    loaded_ = true;
    firstReport_.start();
}

// A script that is still loaded is only slow, and the stall rules look after it.
void KWinWindows::onPollLate() {
    // The order matters: KWin is asked over the bus only when a script is believed to be loaded.
    if (!loaded_ || scripting_.isLoaded(QLatin1String(scriptName))) {
        return;
    }
    log_.write(
        "Velvane: el script de KWin de Velvane ya no está cargado en KWin; se vuelve a cargar");
    load();
}

void KWinWindows::checkFirstReport() {
    if (!loaded_ || reported_) {
        return;
    }
    if (!scripting_.isLoaded(QLatin1String(scriptName))) {
        // From here on reports are ignored and the destructor has nothing to unload. A reload at
        // this point would start the timer again, and a script that fails at its start would come
        // round every two seconds.
        loaded_ = false;
        log_.write(std::string(kOutOfReach) + "el script de KWin de Velvane " + script_.string() +
                   " se detuvo nada más ejecutarse (el registro de KWin dice por qué)");
        return;
    }
    // loaded_ stays true, so a report that comes late is still taken and makes the windows
    // available.
    log_.write(
        "Velvane: el script de KWin de Velvane se ejecuta pero aún no ha informado de las "
        "ventanas de KWin");
}

std::string KWinWindows::instanceName() {
    return CompositorProcess::describe(
        "kwin", BusNameOwner::processID(bus_, QLatin1String(KWinScripting::serviceName)));
}

bool KWinWindows::ownsServiceName() const {
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus == nullptr) {
        return false;
    }
    const QDBusReply<QString> owner = bus->serviceOwner(QLatin1String(serviceName));
    // The bus gives the owner as a unique name such as ":1.42", which is compared with this
    // connection's own. A name without an owner gives an invalid reply and so false.
    return owner.isValid() && owner.value() == bus_.baseService();
}

// Hands a request to the script by the window's UUID, since handles mean nothing to KWin. The
// caller gets no answer: a request that cannot be made is only logged.
void KWinWindows::request(const char* verb, std::uint64_t window) {
    const std::string handle = std::to_string(window);
    if (!available()) {
        log_.write("Velvane: KWin no está al alcance: la ventana " + handle + " no se ha " +
                   participle(verb));
        return;
    }
    const auto internalId = list_.internalIdOf(window);
    if (!internalId) {
        log_.write("Velvane: KWin: la ventana " + handle + " ya no existe; no se ha " +
                   participle(verb));
        return;
    }
    // Verb and UUID are joined by one space, "minimize" and the ID "abc" giving "minimize abc";
    // onMissed splits at that space.
    endpoint_->send(QString::fromLatin1(verb) + u' ' + QString::fromStdString(*internalId));
}

void KWinWindows::onReport(const std::string& state) {
    // A report that arrives after KWin has gone must not refill the list that forgetWindows()
    // emptied.
    if (!loaded_) {
        return;
    }
    const auto report = KWinWindowReport::fromJson(state);
    // A malformed report changes neither the list nor reported_, and the first-report timer runs
    // on.
    if (!report) {
        log_.write(
            "Velvane: el script de KWin de Velvane envió un informe que no es una lista de "
            "ventanas; se ignora");
        return;
    }
    list_.update(*report);
    reported_ = true;
    firstReport_.stop();
    // Comes after the list and the flag are set, so that a handler which reads windows() or
    // available() sees the new state.
    notifyChange();
}

void KWinWindows::onMissed(const std::string& request) {
    const auto space = request.find(' ');
    const std::string verb = request.substr(0, space);
    // The window has closed, so the lookup must be handleOf, which remembers windows that have
    // gone; internalIdOf covers the present list alone. Text without a space is taken whole as the
    // verb and its window is logged as unknown.
    const auto handle =
        space == std::string::npos ? std::nullopt : list_.handleOf(request.substr(space + 1));
    const std::string window = handle ? std::to_string(*handle) : std::string("desconocida");
    log_.write("Velvane: KWin: la ventana " + window + " se cerró antes de poder " +
               reflexive(verb));
}

// An empty old owner means KWin has appeared, an empty new one that it has left. When one owner
// directly replaces another both are set, and both blocks run in turn: first the old state is
// dropped, then the script is loaded.
void KWinWindows::onKWinOwnerChanged(const QString& oldOwner, const QString& newOwner) {
    if (!oldOwner.isEmpty()) {
        log_.write(
            "Velvane: KWin dejó el bus de sesión; sus ventanas no están al alcance hasta "
            "que vuelva");
        endpoint_->trust({});
        loaded_ = false;
        reported_ = false;
        firstReport_.stop();
        endpoint_->reset();
        // The flags are already down here, so the change handler finds the windows unavailable as
        // well as the list empty.
        forgetWindows();
    }
    if (!newOwner.isEmpty()) {
        log_.write(
            "Velvane: KWin está de nuevo en el bus de sesión; se carga el script de KWin de "
            "Velvane");
        load();
    }
}

void KWinWindows::forgetWindows() {
    list_.clear();
    notifyChange();
}

void KWinWindows::notifyChange() {
    if (changed_) {
        changed_();
    }
}

}  // namespace velvane
