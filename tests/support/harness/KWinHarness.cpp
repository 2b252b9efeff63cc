/*
 * Runs a private KWin with XWayland on a session bus of its own. KWin is given a small script to
 * start, and the file that script writes both signals readiness and carries the X display back to
 * the test. After that file the bus is polled for KWin's name, and only then are the display
 * variables set. The compositor can be stopped and started again with the same folders and bus,
 * and user scripts are loaded through its scripting object over one named connection.
 */
#include "tests/support/harness/KWinHarness.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QString>
#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

namespace {

constexpr std::array kPrograms{"kwin_wayland", "Xwayland", "dbus-daemon"};
constexpr const char* kSocket = "wayland-velvane-test";
// The name is fixed and Qt's table of connections is process-wide, so two harnesses alive in one
// process would share the connection.
constexpr const char* kConnection = "velvane-test-kwin-harness";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QDBusMessage callScripting(const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                       QStringLiteral("org.kde.kwin.Scripting"), method);
    message.setArguments(arguments);
    // An error or a time-out after 5 seconds comes back as a message of another type, which the
    // callers check for.
    return QDBusConnection(QLatin1String(kConnection)).call(message, QDBus::Block, 5000);
}

}  // namespace

std::optional<std::string> KWinHarness::missingProgram() {
    for (const char* program : kPrograms) {
        if (!programInstalled(program)) {
            return program;
        }
    }
    return std::nullopt;
}

// Expects missingProgram() to have returned none, since the path found for kwin_wayland is used
// directly.
KWinHarness::KWinHarness() : bus_(std::make_unique<SessionBusHarness>()) {
    environment_.emplace_back("XDG_RUNTIME_DIR", runtime_.path().string());
    const std::filesystem::path copy = folder_.path() / "kwin_wayland";
    // The copy keeps the name: KWin takes its own platform plugin only under it.
    std::filesystem::copy_file(*findProgram("kwin_wayland"), copy);
    writeStartNotice();
    QDBusConnection::connectToBus(QString::fromStdString(bus_->address()),
                                  QLatin1String(kConnection));
    startCompositor();
}

KWinHarness::~KWinHarness() {
    stopCompositor();
    QDBusConnection::disconnectFromBus(QLatin1String(kConnection));
}

std::string KWinHarness::compositorLog() const {
    return readFile(folder_.path() / "kwin.log");
}

std::filesystem::path KWinHarness::userApplications() const {
    return bus_->folder() / "data" / "applications";
}

// The program KWin runs once it is ready: it tells the test the X display and its
// authorization, which KWin gives only to the programs it starts.
void KWinHarness::writeStartNotice() const {
    const std::filesystem::path notice = folder_.path() / "ready";
    std::ofstream out(folder_.path() / "notice.sh");
    // Written under another name and then renamed, which is atomic within a folder, so a poll
    // finds "ready" either absent or with both lines in it. Without XAUTHORITY the second line is
    // empty.
    out << "#!/bin/sh\n"
           "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > "
        << (notice.string() + ".part") << " && mv " << (notice.string() + ".part") << ' '
        << notice.string() << '\n';
    // Closed before KWin starts it: the text must have left the buffer, and Linux refuses to
    // execute a file that is still open for writing.
    out.close();
    std::filesystem::permissions(folder_.path() / "notice.sh", std::filesystem::perms::owner_all);
}

void KWinHarness::startCompositor() {
    if (kwin_ != nullptr) {
        return;
    }
    // A notice from an earlier run would make waitUntilReady() take the new KWin for ready at once
    // and read the old display from it.
    std::filesystem::remove(folder_.path() / "ready");
    ChildProcess::Options options;
    options.log = folder_.path() / "kwin.log";
    options.ownProcessGroup = true;
    {
        // Both overrides end with this block, so they reach KWin but not the programs the test
        // starts later.
        const ScopedEnvironment platform("QT_QPA_PLATFORM", std::nullopt);
        // KWin offers its restricted protocols (fake input among them) only to programs that
        // an installed desktop entry lists; the tests' own helpers have none.
        const ScopedEnvironment unchecked("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
        kwin_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{(folder_.path() / "kwin_wayland").string(), "--virtual",
                                     "--xwayland", "--width", "1280", "--height", "800", "--socket",
                                     kSocket, (folder_.path() / "notice.sh").string()},
            options);
    }
    waitUntilReady();
}

void KWinHarness::waitUntilReady() {
    const std::filesystem::path notice = folder_.path() / "ready";
    const auto running = [&] { return kwin_ != nullptr && !kwin_->hasExited(); };
    const bool ready = pollUntilReady([&] { return std::filesystem::exists(notice); }, running);
    // The second wait is skipped when the first one failed. The bus name is waited for as well
    // because the scripting calls are addressed to it.
    const bool onBus = ready && pollUntilReady(
                                    [] {
                                        return QDBusConnection(QLatin1String(kConnection))
                                            .interface()
                                            ->isServiceRegistered(QStringLiteral("org.kde.KWin"))
                                            .value();
                                    },
                                    running);
    if (!onBus || !std::filesystem::exists(notice)) {
        const std::string log = readFile(folder_.path() / "kwin.log");
        // When the constructor got here, the exception keeps the destructor from running, so KWin
        // and its process group have to be ended before the throw.
        stopCompositor();
        throw std::runtime_error("KWin did not come up: " + log);
    }
    std::ifstream in(notice);
    std::string display;
    std::string authority;
    std::getline(in, display);
    std::getline(in, authority);
    displays_.clear();
    displays_.emplace_back("WAYLAND_DISPLAY", kSocket);
    displays_.emplace_back("DISPLAY", display);
    displays_.emplace_back("XAUTHORITY",
                           authority.empty() ? std::nullopt : std::optional(authority));
}

void KWinHarness::stopCompositor() {
    if (kwin_ == nullptr) {
        return;
    }
    ::kill(-kwin_->pid(), SIGTERM);
    // Ends KWin itself; XWayland and other members of the group that are still there get the
    // SIGKILL that follows. The process ID names the group, so kwin_ is reset only after that.
    kwin_->stop();
    ::kill(-kwin_->pid(), SIGKILL);
    kwin_.reset();
    displays_.clear();
}

void KWinHarness::unloadScript(const std::string& name) {
    const QDBusMessage unloaded =
        callScripting(QStringLiteral("unloadScript"), {QString::fromStdString(name)});
    // KWin answers with a boolean, false when no script of this name is loaded. A reply without
    // arguments also reads as false.
    if (unloaded.type() != QDBusMessage::ReplyMessage || !unloaded.arguments().value(0).toBool()) {
        throw std::runtime_error("KWin did not unload the script " + name);
    }
}

void KWinHarness::runScript(const std::string& body) {
    // KWin does not load a second script under a name already in use, so the counter gives each
    // one its own name and file: velvane-test-user-1, then velvane-test-user-2.
    const std::string name = "velvane-test-user-" + std::to_string(++scripts_);
    const std::filesystem::path file = folder_.path() / (name + ".js");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // KWin opens it.
    std::ofstream(file) << body;
    const QDBusMessage loaded =
        callScripting(QStringLiteral("loadScript"),
                      {QString::fromStdString(file.string()), QString::fromStdString(name)});
    // loadScript only registers the file, and start runs what is loaded. Two replies show that
    // KWin took the calls, not that the script's own code ran without an error.
    const QDBusMessage started = callScripting(QStringLiteral("start"), {});
    if (loaded.type() != QDBusMessage::ReplyMessage ||
        started.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error(
            "KWin did not run the test's script: " + loaded.errorMessage().toStdString() +
            started.errorMessage().toStdString());
    }
}

}  // namespace velvane::testing
