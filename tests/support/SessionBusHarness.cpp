#include "tests/support/SessionBusHarness.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// Reads the first line the daemon prints, its address, within the time limit.
std::string readAddress(int fd) {
    std::string printed;
    const auto deadline = SteadyClock::now() + startTimeLimit;
    while (printed.find('\n') == std::string::npos) {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
        if (remaining.count() <= 0 ||
            ::poll(&watched, 1, static_cast<int>(remaining.count())) <= 0) {
            return {};
        }
        std::array<char, 512> buffer;
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count <= 0) {
            return {};
        }
        printed.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return printed.substr(0, printed.find('\n'));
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
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for the session bus address");
    }
    const std::string log = (folder() / "dbus-daemon.log").string();
    std::vector<std::string> arguments{daemonPath, "--config-file=" + configuration.string(),
                                       "--nofork", "--nopidfile", "--print-address=1"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const int error =
        posix_spawn(&daemon_, daemonPath, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        daemon_ = -1;
        throw std::runtime_error("cannot start dbus-daemon");
    }
    address_ = readAddress(ends[0]);
    ::close(ends[0]);
    if (address_.empty()) {
        stop();
        throw std::runtime_error("dbus-daemon printed no address: " + readFile(log));
    }
}

// Ends the daemon and everything it activated, then reaps the daemon. Activated services are
// given the chance to save their state on SIGTERM before anything left gets SIGKILL.
void SessionBusHarness::stop() {
    if (daemon_ <= 0) {
        return;
    }
    ::kill(-daemon_, SIGTERM);
    const auto deadline = SteadyClock::now() + stopTimeLimit;
    bool daemonReaped = false;
    while (SteadyClock::now() < deadline) {
        if (!daemonReaped) {
            int status = 0;
            daemonReaped = ::waitpid(daemon_, &status, WNOHANG) != 0;
        }
        if (daemonReaped && groupIsGone(daemon_)) {
            break;
        }
        ::poll(nullptr, 0, static_cast<int>(stopCheckInterval.count()));
    }
    if (!groupIsGone(daemon_)) {
        ::kill(-daemon_, SIGKILL);
    }
    if (!daemonReaped) {
        int status = 0;
        ::waitpid(daemon_, &status, 0);
    }
    daemon_ = -1;
}

}  // namespace velvane::testing
