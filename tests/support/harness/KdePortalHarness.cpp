#include "tests/support/harness/KdePortalHarness.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QString>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

namespace {

constexpr std::chrono::seconds kStartTimeLimit{20};
constexpr const char* kConnection = "velvane-test-kde-portal";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool offersGlobalShortcuts() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.portal.GlobalShortcuts") << QStringLiteral("version");
    call.setAutoStartService(false);
    return QDBusConnection(QLatin1String(kConnection)).call(call, QDBus::Block, 2000).type() ==
           QDBusMessage::ReplyMessage;
}

}  // namespace

std::optional<std::string> KdePortalHarness::missingProgram() {
    for (const char* program : {backendPath, portalPath}) {
        if (::access(program, X_OK) != 0) {
            return program;
        }
    }
    return std::nullopt;
}

KdePortalHarness::KdePortalHarness() {
    const ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "KDE");
    // The portals and their settings schemas are the system's, whatever the test's own data
    // folders are.
    const ScopedEnvironment data("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    {
        const ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
        ChildProcess::Options options;
        options.log = folder_.path() / "backend.log";
        backend_ = std::make_unique<ChildProcess>(std::vector<std::string>{backendPath}, options);
    }
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection::connectToBus(QString::fromLatin1(address != nullptr ? address : ""),
                                  QLatin1String(kConnection));
    const bool backendUp = pollUntil(
        [] {
            return QDBusConnection(QLatin1String(kConnection))
                .interface()
                ->isServiceRegistered(QStringLiteral("org.freedesktop.impl.portal.desktop.kde"))
                .value();
        },
        kStartTimeLimit);
    ChildProcess::Options options;
    options.log = folder_.path() / "portal.log";
    portal_ = std::make_unique<ChildProcess>(std::vector<std::string>{portalPath}, options);
    const bool ready = backendUp && pollUntil(offersGlobalShortcuts, kStartTimeLimit);
    QDBusConnection::disconnectFromBus(QLatin1String(kConnection));
    if (!ready) {
        throw std::runtime_error("the KDE portal did not offer GlobalShortcuts: " +
                                 readFile(folder_.path() / "backend.log") +
                                 readFile(folder_.path() / "portal.log"));
    }
}

KdePortalHarness::~KdePortalHarness() {
    portal_.reset();
    backend_.reset();
}

std::vector<int> KdePortalHarness::boundKeys(const std::string& session,
                                             const std::string& shortcut) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
        QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("shortcut"));
    call << QStringList{QString::fromStdString(session), QString::fromStdString(shortcut),
                        QString(), QString()};
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const QString bus = QString::fromLatin1(address != nullptr ? address : "");
    const QDBusReply<QList<int>> reply =
        QDBusConnection::connectToBus(bus, QStringLiteral("velvane-test-kglobalaccel ") + bus)
            .call(call);
    if (!reply.isValid()) {
        return {};
    }
    const QList<int> keys = reply.value();
    return {keys.begin(), keys.end()};
}

bool fakeKeysAvailable() {
    return std::string_view(VELVANE_TEST_FAKE_KEYS_PATH).size() > 0;
}

void pressKeysThroughKWin(const std::vector<std::string>& events) {
    TemporaryDirectory folder;
    std::vector<std::string> arguments{VELVANE_TEST_FAKE_KEYS_PATH};
    arguments.insert(arguments.end(), events.begin(), events.end());
    ChildProcess::Options options;
    options.log = folder.path() / "keys.log";
    ChildProcess keys(arguments, options);
    if (!pollUntil([&] { return keys.hasExited(); }, std::chrono::seconds(10))) {
        throw std::runtime_error("velvane-test-fake-keys did not finish");
    }
    const std::string log = readFile(folder.path() / "keys.log");
    if (!log.empty()) {
        throw std::runtime_error("velvane-test-fake-keys: " + log);
    }
}

}  // namespace velvane::testing
