/*
 * Builds a private desktop for one test, each part on top of the ones before it: runtime folder
 * and variables, session bus, system bus, data folder, settings, a D-Bus connection of the
 * harness's own, then the Shell process. Later steps rely on what earlier ones put into the
 * environment, so the order in the constructor matters. Readiness is judged from outside, through
 * the Wayland socket, /proc, the X authority file and D-Bus calls, and the display variables are
 * set only after that. The D-Bus queries turn a failed reply into none, an empty list or false
 * instead of throwing.
 */
#include "tests/support/harness/GnomeShellHarness.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QList>
#include <QUuid>
#include <QVariantMap>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/wayland/gnome/ShellWindowsToken.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

namespace {

using namespace std::chrono_literals;

constexpr auto kCommandTimeLimit = 10s;
// Bounds the blocking calls to the Shell's objects and to the extension, so a Shell that hangs
// costs a poll 2 seconds rather than Qt's much longer default.
constexpr int kCallTimeLimitMilliseconds = 2000;
constexpr const char* kExtensionUuid = "velvane@velvane.app";
constexpr const char* kShellService = "org.gnome.Shell";
constexpr const char* kWindowsPath = "/app/velvane/Velvane/ShellWindows";
constexpr const char* kWindowsInterface = "app.velvane.Velvane.ShellWindows";

const std::vector<std::string> kPrograms = {"gnome-shell", "Xwayland", "dbus-daemon", "gsettings",
                                            "gnome-extensions"};

// A file that is missing or cannot be opened reads as an empty string. log() relies on this before
// any client has written a log, and childCommandLines() when a process ends between two reads.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Text still in the stream's buffer can fail only when it is flushed, for example on a full
    // disk. The same check catches a failed open, because that leaves the stream in a failed
    // state.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    const auto path = findProgram(program);
    if (!path) {
        return {};
    }
    PosixProcessRunner runner(kCommandTimeLimit);
    return runner.run(*path, arguments);
}

// The processes whose parent is `parent`, with their command lines split at the NULs.
std::vector<std::vector<std::string>> childCommandLines(pid_t parent) {
    std::vector<std::vector<std::string>> children;
    // With the error code, a failure to open /proc gives an empty range instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // An entry without a stat line, such as /proc/meminfo, is passed over, and so is a process
        // that ended after it was listed.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are read after the last one. For "812 (a) b) S 640" the rest is " S 640", which
        // gives state S and parent 640.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parentOfEntry = 0;
        fields >> state >> parentOfEntry;
        if (parentOfEntry != parent) {
            continue;
        }
        std::vector<std::string> arguments;
        std::istringstream commandLine(readFile(entry.path() / "cmdline"));
        // Each argument in cmdline ends with a NUL, so the last one is not followed by an empty
        // extra. A zombie has an empty cmdline and gives an empty list, which xwaylandDisplay()
        // has to check for.
        for (std::string argument; std::getline(commandLine, argument, '\0');) {
            arguments.push_back(argument);
        }
        children.push_back(std::move(arguments));
    }
    return children;
}

}  // namespace

std::optional<std::string> GnomeShellHarness::missingProgram() {
    for (const std::string& program : kPrograms) {
        if (!programInstalled(program)) {
            return program;
        }
    }
    return std::nullopt;
}

GnomeShellHarness::GnomeShellHarness(const Options& options)
    : extensionInstalled_(options.extension.has_value()) {
    useRuntimeFolder();
    // PipeWire clients look for their server's socket here before XDG_RUNTIME_DIR, so the Shell
    // can reach the given PipeWire although its runtime folder is private.
    if (options.pipeWireRuntime) {
        environment_.emplace_back("PIPEWIRE_RUNTIME_DIR", options.pipeWireRuntime->string());
    }
    bus_ = std::make_unique<SessionBusHarness>();
    startSystemBus();
    prepareData(options);
    if (options.extension && options.enableExtension) {
        enableWithGsettings();
    }
    // Qt keeps connections in a process-wide table by name. A fresh UUID keeps two harnesses in
    // one process from sharing an entry, and the destructor removes the entry by the same name.
    connectionName_ = QStringLiteral("velvane-gnome-shell-harness-") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces);
    connection_ =
        QDBusConnection::connectToBus(QString::fromStdString(bus_->address()), connectionName_);
    if (!connection_.isConnected()) {
        throw std::runtime_error("cannot reach the Shell's session bus");
    }
    if (options.startShell) {
        start();
    }
}

GnomeShellHarness::~GnomeShellHarness() {
    clients_.clear();
    stop();
    // Lets go of the member's own reference first: Qt closes a named connection only when no
    // QDBusConnection object refers to it any more.
    connection_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(connectionName_);
    // Ended after the Shell, which uses it. The remaining members then go in reverse order of
    // declaration: the session bus, the environment and, last, the folder that holds their files.
    systemBus_.reset();
}

// Set before the session bus starts, so that what it activates uses them too.
void GnomeShellHarness::useRuntimeFolder() {
    const std::filesystem::path runtime = folder() / "runtime";
    std::filesystem::create_directories(runtime);
    // The XDG base directory specification asks for a runtime folder that only its owner can use,
    // mode 0700.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment_.emplace_back("XDG_RUNTIME_DIR", runtime.string());
    environment_.emplace_back("XDG_SESSION_TYPE", "wayland");
    environment_.emplace_back("XDG_CURRENT_DESKTOP", "GNOME");
    // With this backend the gsettings tool and the Shell share one file, and no dconf service has
    // to run on the private bus.
    environment_.emplace_back("GSETTINGS_BACKEND", "keyfile");
    environment_.emplace_back("NO_AT_BRIDGE", "1");
    // The session the tests run in may have these set, and a program started here could then reach
    // that desktop instead of the private one. start() gives the first three new values.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "WAYLAND_SOCKET"}) {
        environment_.emplace_back(variable, std::nullopt);
    }
}

void GnomeShellHarness::startSystemBus() {
    const std::filesystem::path configuration = folder() / "system.conf";
    writeFile(configuration,
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig>\n"
              "  <type>system</type>\n"
              "  <listen>unix:dir=" +
                  folder().string() +
                  "</listen>\n"
                  "  <auth>EXTERNAL</auth>\n"
                  "  <policy context=\"default\">\n"
                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                  "    <allow eavesdrop=\"true\"/>\n"
                  "    <allow own=\"*\"/>\n"
                  "  </policy>\n"
                  "</busconfig>\n");
    ChildProcess::Options options;
    options.pipeStandardOutput = true;
    options.log = folder() / "system-bus.log";
    systemBus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{SessionBusHarness::daemonPath,
                                 "--config-file=" + configuration.string(), "--nofork",
                                 "--nopidfile", "--print-address=1"},
        options);
    // The daemon prints its address on the piped standard output once it listens, so this line
    // also tells that the bus can be used. No line within 10 seconds becomes an empty address and
    // ends in the exception below, with the daemon's log.
    const std::string address = systemBus_->readLine(10s).value_or("");
    if (address.empty()) {
        throw std::runtime_error("the system bus printed no address: " +
                                 readFile(folder() / "system-bus.log"));
    }
    environment_.emplace_back("DBUS_SYSTEM_BUS_ADDRESS", address);
}

// The extension goes where `cmake --install` puts it, under a folder of XDG_DATA_DIRS.
void GnomeShellHarness::prepareData(const Options& options) {
    const std::filesystem::path data = folder() / "share";
    if (options.extension) {
        // The Shell looks for an extension in a folder named after its UUID, which must also be
        // the uuid in metadata.json.
        const std::filesystem::path target = data / "gnome-shell" / "extensions" / kExtensionUuid;
        std::filesystem::create_directories(target);
        for (const char* file : {"metadata.json", "extension.js"}) {
            std::filesystem::copy_file(*options.extension / file, target / file);
        }
    }
    for (const auto& [id, lines] : options.desktopEntries) {
        // The test's lines follow the fixed ones and supply what those lack, such as Name. The
        // command is the program `true`, which exits at once without opening a window.
        writeFile(data / "applications" / (id + ".desktop"),
                  "[Desktop Entry]\nType=Application\nExec=true\n" + lines);
    }
    std::filesystem::create_directories(data / "applications");
    // An entry in the first folder wins over an installed one with the same ID. The system's
    // folders stay in the list because the GSettings schemas, among other data, are found through
    // it.
    environment_.emplace_back("XDG_DATA_DIRS", data.string() + ":/usr/local/share:/usr/share");
}

void GnomeShellHarness::enableWithGsettings() {
    const ProcessResult result =
        runProgram("gsettings", {"set", "org.gnome.shell", "enabled-extensions",
                                 std::string("['") + kExtensionUuid + "']"});
    if (result.exitStatus != 0) {
        throw std::runtime_error("gsettings could not enable the extension");
    }
}

// Expects that no Shell is running: assigning shell_ would drop the old process without the group
// signals of stop(), and displays_ would get a second set of entries.
void GnomeShellHarness::start() {
    ChildProcess::Options options;
    options.log = folder() / "gnome-shell.log";
    // As leader of its own group the Shell has a process ID that is also the group's ID, which the
    // negative number given to kill() in stop() depends on.
    options.ownProcessGroup = true;
    shell_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                                 "1280x800", "--wayland-display", waylandDisplayName},
        options);
    waitUntilReady();
    // Set only now because the X display and its authority file are not known before the Shell is
    // up. The Shell itself therefore starts without these variables.
    displays_.emplace_back("WAYLAND_DISPLAY", waylandDisplayName);
    displays_.emplace_back("DISPLAY", xwaylandDisplay());
    displays_.emplace_back("XAUTHORITY", xwaylandAuthority()->string());
}

bool GnomeShellHarness::running() {
    return shell_ != nullptr && !shell_->hasExited();
}

void GnomeShellHarness::stop() {
    // Lets the destructor run after a test has already called stop().
    if (shell_ == nullptr) {
        return;
    }
    displays_.clear();
    // The group holds XWayland and whatever else the Shell started.
    ::kill(-shell_->pid(), SIGTERM);
    // A negative number makes kill() signal the whole group, while this call ends only its leader.
    // Members that outlive both are left to the SIGKILL that follows.
    shell_->stop();
    ::kill(-shell_->pid(), SIGKILL);
    // Last, because the signals above still need the process ID to name the group.
    shell_.reset();
}

// Up once its displays are there, it owns its bus name, its own objects answer and, with the
// extension installed, it has loaded the extension one way or the other.
void GnomeShellHarness::waitUntilReady() {
    const std::filesystem::path socket = folder() / "runtime" / waylandDisplayName;
    // The namespace is spelled out because this member function hides the free function of the
    // same name. The conditions run from file checks to D-Bus calls that may block. State 0, or
    // none, means that the extension is not loaded yet; any other state ends the wait, so an
    // extension in error (3) counts as ready too.
    const bool ready = testing::waitUntilReady(
        [&] {
            return std::filesystem::exists(socket) && xwaylandDisplay() && xwaylandAuthority() &&
                   shellAnswers() && extensionInfo().has_value() &&
                   (!extensionInstalled_ || extensionState().value_or(0) != 0);
        },
        [&] { return running(); });
    if (!ready) {
        throw std::runtime_error("GNOME Shell did not come up:\n" + log());
    }
}

// Reads the display from the command line of the Shell's child named Xwayland: "/usr/bin/Xwayland
// :1 -rootless" gives ":1". A lone ":" does not count. shell_ must be set.
std::optional<std::string> GnomeShellHarness::xwaylandDisplay() const {
    for (const auto& arguments : childCommandLines(shell_->pid())) {
        if (arguments.empty() ||
            std::filesystem::path(arguments.front()).filename() != "Xwayland") {
            continue;
        }
        for (const std::string& argument : arguments) {
            if (argument.size() > 1 && argument.front() == ':') {
                return argument;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> GnomeShellHarness::xwaylandAuthority() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder() / "runtime", error)) {
        // The file's name ends in a random part, so it is found by its prefix; searching backwards
        // from position 0 can match only at the start.
        if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0) {
            return entry.path();
        }
    }
    return std::nullopt;
}

bool GnomeShellHarness::shellAnswers() {
    // This asks the bus daemon, not the Shell. An owned name does not yet mean that the Shell's
    // objects answer, hence the separate extensionInfo() check in waitUntilReady().
    const QDBusReply<bool> owned =
        connection_.interface()->isServiceRegistered(QLatin1String(kShellService));
    return owned.isValid() && owned.value();
}

std::optional<QVariantMap> GnomeShellHarness::extensionInfo() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kShellService), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
    call << QString::fromLatin1(kExtensionUuid);
    const QDBusReply<QVariantMap> info =
        connection_.call(call, QDBus::Block, kCallTimeLimitMilliseconds);
    return info.isValid() ? std::optional(info.value()) : std::nullopt;
}

std::optional<int> GnomeShellHarness::extensionState() {
    const auto info = extensionInfo();
    if (!info || !info->contains(QStringLiteral("state"))) {
        return std::nullopt;
    }
    // The Shell sends JavaScript numbers as D-Bus doubles, so an enabled extension arrives as 1.0
    // and becomes 1.
    return static_cast<int>(info->value(QStringLiteral("state")).toDouble());
}

std::vector<QVariantMap> GnomeShellHarness::listedWindows() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kShellService), QLatin1String(kWindowsPath), QLatin1String(kWindowsInterface),
        QStringLiteral("ListWindows"));
    call << velvaneToken();
    const QDBusMessage reply = connection_.call(call, QDBus::Block, kCallTimeLimitMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    // Qt leaves an array of dictionaries packed in a QDBusArgument, and qdbus_cast unpacks it into
    // the list.
    const auto windows = qdbus_cast<QList<QVariantMap>>(reply.arguments().front());
    return {windows.begin(), windows.end()};
}

bool GnomeShellHarness::ask(const char* method, std::uint64_t window) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kShellService), QLatin1String(kWindowsPath),
                                       QLatin1String(kWindowsInterface), QLatin1String(method));
    // The cast selects the Qt type that travels as D-Bus's unsigned 64-bit integer.
    call << velvaneToken() << static_cast<qulonglong>(window);
    return connection_.call(call, QDBus::Block, kCallTimeLimitMilliseconds).type() ==
           QDBusMessage::ReplyMessage;
}

// What Velvane hands the extension, from the runtime folder the test shares with the Shell.
QString GnomeShellHarness::velvaneToken() {
    return QString::fromStdString(ShellWindowsToken::establish().value_or(""));
}

bool GnomeShellHarness::setExtensionEnabled(bool enabled) {
    const ProcessResult result =
        runProgram("gnome-extensions", {enabled ? "enable" : "disable", kExtensionUuid});
    // Tells only how the tool exited; extensionState() shows what the Shell made of the request.
    return result.exitStatus == 0;
}

ChildProcess& GnomeShellHarness::launch(const std::vector<std::string>& arguments) {
    ChildProcess::Options options;
    options.log = folder() / "clients.log";
    // A std::list keeps its elements in place while others come and go, so the returned reference
    // holds until close() or the destructor removes this client.
    return clients_.emplace_back(arguments, options);
}

void GnomeShellHarness::close(ChildProcess& client) {
    // Clients are compared by address, so `client` must be the reference that launch() returned,
    // and it dangles afterwards.
    clients_.remove_if([&](const ChildProcess& candidate) { return &candidate == &client; });
}

std::string GnomeShellHarness::log() const {
    return "--- gnome-shell.log\n" + readFile(folder() / "gnome-shell.log") + "--- clients.log\n" +
           readFile(folder() / "clients.log");
}

}  // namespace velvane::testing
