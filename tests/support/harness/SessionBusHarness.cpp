#include "tests/support/harness/SessionBusHarness.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <poll.h>

namespace velvane::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::seconds startTimeLimit{10};
constexpr std::chrono::seconds stopTimeLimit{5};
constexpr std::chrono::milliseconds stopCheckInterval{10};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a process of the group is still running. Members that have exited wait as zombies
// until whoever adopted them reaps them, which can take a while; they count as gone.
bool groupIsGone(pid_t group) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // After the command name: state, parent, process group.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        fields >> state >> parent >> processGroup;
        if (processGroup == group && state != 'Z' && state != 'X') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SessionBusHarness::available() {
    return ::access(daemonPath, X_OK) == 0;
}

SessionBusHarness::SessionBusHarness() {
    usePrivateFolders();
    start(writeConfiguration());
    environment_.emplace_back("DBUS_SESSION_BUS_ADDRESS", address_);
}

SessionBusHarness::~SessionBusHarness() {
    stop();
}

void SessionBusHarness::usePrivateFolders() {
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"},
        {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},
    };
    for (const auto& [variable, name] : folders) {
        const std::filesystem::path path = folder() / name;
        std::filesystem::create_directories(path);
        environment_.emplace_back(variable, path.string());
    }
}

std::filesystem::path SessionBusHarness::writeConfiguration() const {
    const std::filesystem::path file = folder() / "session.conf";
    std::ofstream out(file);
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir="
        << folder().string()
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <standard_session_servicedirs/>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    if (!out.flush()) {
        throw std::runtime_error("cannot write the session bus configuration");
    }
    return file;
}

void SessionBusHarness::start(const std::filesystem::path& configuration) {
    const std::filesystem::path log = folder() / "dbus-daemon.log";
    ChildProcess::Options options;
    options.pipeStandardOutput = true;
    options.log = log;
    options.ownProcessGroup = true;
    try {
        daemon_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{daemonPath, "--config-file=" + configuration.string(),
                                     "--nofork", "--nopidfile", "--print-address=1"},
            options);
    } catch (const std::runtime_error&) {
        throw std::runtime_error("cannot start dbus-daemon");
    }
    address_ = daemon_->readLine(startTimeLimit).value_or("");
    if (address_.empty()) {
        stop();
        throw std::runtime_error("dbus-daemon printed no address: " + readFile(log));
    }
}

// Ends the daemon and everything it activated, then reaps the daemon. Activated services are
// given the chance to save their state on SIGTERM before anything left gets SIGKILL.
void SessionBusHarness::stop() {
    if (daemon_ == nullptr) {
        return;
    }
    const pid_t group = daemon_->pid();
    ::kill(-group, SIGTERM);
    const auto deadline = SteadyClock::now() + stopTimeLimit;
    while (SteadyClock::now() < deadline && !(daemon_->hasExited() && groupIsGone(group))) {
        ::poll(nullptr, 0, static_cast<int>(stopCheckInterval.count()));
    }
    if (!groupIsGone(group)) {
        ::kill(-group, SIGKILL);
    }
    daemon_.reset();
}

}  // namespace velvane::testing
