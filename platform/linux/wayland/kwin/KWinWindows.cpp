#include "platform/linux/wayland/kwin/KWinWindows.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace velvane {

namespace {

// What a request does, as the log says it was not done.
const char* pastTense(const std::string& verb) {
    if (verb == "minimize") {
        return "minimized";
    }
    if (verb == "unminimize") {
        return "shown";
    }
    return "activated";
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
        bus_, KWinScriptEndpoint::Handlers{
                  [this](const std::string& state) { onReport(state); },
                  [this](const std::string& request) { onMissed(request); },
                  [this] {
                      log_.write(
                          "KWin's window script stopped asking for requests; loading it "
                          "again");
                      load();
                  }});
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        QLatin1String(KWinScripting::serviceName), bus_, QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, endpoint_.get(),
                     [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                         onKWinOwnerChanged(oldOwner, newOwner);
                     });
    firstReport_.setSingleShot(true);
    firstReport_.setInterval(firstReportMilliseconds);
    QObject::connect(&firstReport_, &QTimer::timeout, endpoint_.get(),
                     [this] { checkFirstReport(); });
    load();
}

KWinWindows::~KWinWindows() {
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

void KWinWindows::load() {
    loaded_ = false;
    reported_ = false;
    endpoint_->reset();
    if (!endpoint_->exported()) {
        log_.write(
            "KWin's windows are out of reach: the object for Velvane's KWin script cannot "
            "be exported on the session bus");
        return;
    }
    if (!ownsServiceName()) {
        log_.write(
            std::string("KWin's windows are out of reach: Velvane's KWin script reports to ") +
            serviceName + ", which this process does not own on the session bus");
        return;
    }
    const QString kwin = scripting_.owner();
    if (kwin.isEmpty()) {
        log_.write("KWin's windows are out of reach: KWin is not on the session bus");
        return;
    }
    endpoint_->trust(kwin);
    if (const auto error = scripting_.load(script_, QLatin1String(scriptName))) {
        log_.write("KWin's windows are out of reach: Velvane's KWin script did not load: " +
                   *error);
        return;
    }
    loaded_ = true;
    firstReport_.start();
}

void KWinWindows::checkFirstReport() {
    if (!loaded_ || reported_) {
        return;
    }
    if (!scripting_.isLoaded(QLatin1String(scriptName))) {
        loaded_ = false;
        log_.write("KWin's windows are out of reach: Velvane's KWin script " + script_.string() +
                   " stopped as soon as it ran (KWin's log says why)");
        return;
    }
    log_.write("Velvane's KWin script runs but has not reported KWin's windows yet");
}

bool KWinWindows::ownsServiceName() const {
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus == nullptr) {
        return false;
    }
    const QDBusReply<QString> owner = bus->serviceOwner(QLatin1String(serviceName));
    return owner.isValid() && owner.value() == bus_.baseService();
}

void KWinWindows::request(const char* verb, std::uint64_t window) {
    const std::string handle = std::to_string(window);
    if (!available()) {
        log_.write("KWin is out of reach: window " + handle + " was not " + pastTense(verb));
        return;
    }
    const auto internalId = list_.internalIdOf(window);
    if (!internalId) {
        log_.write("KWin: window " + handle + " is gone; it was not " + pastTense(verb));
        return;
    }
    endpoint_->send(QString::fromLatin1(verb) + u' ' + QString::fromStdString(*internalId));
}

void KWinWindows::onReport(const std::string& state) {
    if (!loaded_) {
        return;
    }
    const auto report = KWinWindowReport::fromJson(state);
    if (!report) {
        log_.write("KWin's window script sent a report that is not a window list; it is ignored");
        return;
    }
    list_.update(*report);
    reported_ = true;
    firstReport_.stop();
    notifyChange();
}

void KWinWindows::onMissed(const std::string& request) {
    const auto space = request.find(' ');
    const std::string verb = request.substr(0, space);
    const auto handle =
        space == std::string::npos ? std::nullopt : list_.handleOf(request.substr(space + 1));
    const std::string window = handle ? std::to_string(*handle) : std::string("unknown");
    log_.write("KWin: window " + window + " closed before it could be " + pastTense(verb));
}

void KWinWindows::onKWinOwnerChanged(const QString& oldOwner, const QString& newOwner) {
    if (!oldOwner.isEmpty()) {
        log_.write("KWin left the session bus; its windows are out of reach until it is back");
        endpoint_->trust({});
        loaded_ = false;
        reported_ = false;
        firstReport_.stop();
        endpoint_->reset();
        forgetWindows();
    }
    if (!newOwner.isEmpty()) {
        log_.write("KWin is on the session bus again; loading Velvane's KWin script");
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
