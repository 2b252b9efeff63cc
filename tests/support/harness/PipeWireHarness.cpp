#include "tests/support/harness/PipeWireHarness.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/harness/WaitUntil.h"

extern char** environ;

namespace velvane::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStartTimeLimit{20};
constexpr std::chrono::milliseconds kReadinessCheckLimit{2000};
constexpr std::chrono::seconds kNodeGoneLimit{10};

const std::vector<std::string> kPrograms = {"dbus-daemon",    "pipewire", "wireplumber",
                                            "pipewire-pulse", "pactl",    "pw-cli"};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int remainingMilliseconds(SteadyClock::time_point deadline) {
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return remaining.count() > 0 ? static_cast<int>(remaining.count()) : 0;
}

// Reads the child's output until it closes it or the deadline passes; false on the deadline.
bool readUntilClosed(int fd, SteadyClock::time_point deadline, std::string& output) {
    while (true) {
        pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
        const int ready = ::poll(&watched, 1, remainingMilliseconds(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        std::array<char, 4096> chunk;
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return true;
        }
        output.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

std::optional<int> exitStatus(int status) {
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

}  // namespace

std::optional<std::string> PipeWireHarness::missingProgram() {
    for (const std::string& program : kPrograms) {
        if (!programInstalled(program)) {
            return program;
        }
    }
    return std::nullopt;
}

PipeWireHarness::PipeWireHarness() : bus_(std::make_unique<SessionBusHarness>()) {
    usePrivateRuntime();
    startDaemons();
    waitUntilReady();
}

PipeWireHarness::~PipeWireHarness() {
    // The pulse server and the session manager are clients of pipewire: they go first.
    pulse_.reset();
    wireplumber_.reset();
    pipewire_.reset();
}

void PipeWireHarness::usePrivateRuntime() {
    const std::filesystem::path runtime = runtimeDirectory();
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment_.emplace_back("XDG_RUNTIME_DIR", runtime.string());
    environment_.emplace_back("PULSE_SERVER", "unix:" + (runtime / "pulse" / "native").string());
    for (const char* variable : {"PULSE_RUNTIME_PATH", "PULSE_COOKIE", "PIPEWIRE_REMOTE",
                                 "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_CONFIG_DIR"}) {
        environment_.emplace_back(variable, std::nullopt);
    }
}

void PipeWireHarness::startDaemons() {
    const auto start = [this](const char* program) {
        ChildProcess::Options options;
        options.log = folder() / (std::string(program) + ".log");
        return std::make_unique<ChildProcess>(std::vector<std::string>{program}, options);
    };
    pipewire_ = start("pipewire");
    const std::filesystem::path socket = runtimeDirectory() / "pipewire-0";
    if (!waitUntil([&] { return std::filesystem::exists(socket); }, kStartTimeLimit)) {
        throw std::runtime_error("pipewire made no socket:\n" + logs());
    }
    wireplumber_ = start("wireplumber");
    pulse_ = start("pipewire-pulse");
}

// Ready once the pulse server answers and the session manager has chosen a default output:
// until then pactl reports the placeholder "@DEFAULT_SINK@".
void PipeWireHarness::waitUntilReady() {
    const bool ready = waitUntil(
        [this] {
            const ProcessResult info = run({"pactl", "info"}, kReadinessCheckLimit);
            return info.exitStatus == 0 &&
                   info.standardOutput.find("Default Sink: ") != std::string::npos &&
                   info.standardOutput.find("@DEFAULT_SINK@") == std::string::npos;
        },
        kStartTimeLimit);
    if (!ready || !sessionManagerAlive()) {
        throw std::runtime_error("PipeWire did not come up:\n" + logs());
    }
}

ProcessResult PipeWireHarness::run(const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds timeLimit) const {
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::array<int, 2> output{};
    if (::pipe2(output.data(), O_CLOEXEC) != 0) {
        return {};
    }
    const std::string log = (folder() / "commands.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t child = -1;
    const int error = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ProcessResult result;
    if (error != 0) {
        ::close(output[0]);
        return result;
    }
    result.launched = true;
    const bool closed =
        readUntilClosed(output[0], SteadyClock::now() + timeLimit, result.standardOutput);
    ::close(output[0]);
    if (!closed) {
        ::kill(child, SIGKILL);
        result.timedOut = true;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!result.timedOut) {
        result.exitStatus = exitStatus(status);
    } else {
        result.standardOutput.clear();
    }
    return result;
}

std::string PipeWireHarness::runOrThrow(const std::vector<std::string>& arguments) const {
    const ProcessResult result = run(arguments);
    if (result.exitStatus != 0) {
        std::string command;
        for (const std::string& argument : arguments) {
            command += argument + " ";
        }
        throw std::runtime_error("failed: " + command + "\n" + readFile(folder() / "commands.log"));
    }
    return result.standardOutput;
}

namespace {

// The ID of the node of this name in `pw-cli ls Node`, whose entries begin with
// "\tid <id>, type PipeWire:Interface:Node/3" and list their properties below.
std::optional<std::string> nodeID(const std::string& listing, const std::string& nodeName) {
    std::istringstream lines(listing);
    std::optional<std::string> id;
    const std::string named = "node.name = \"" + nodeName + "\"";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find("id ");
        const std::size_t comma = line.find(", type ");
        if (start != std::string::npos && comma != std::string::npos && start < comma) {
            id = line.substr(start + 3, comma - start - 3);
        } else if (id && line.find(named) != std::string::npos) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace

void PipeWireHarness::destroyNode(const std::string& nodeName) const {
    const auto listedID = [&] {
        return nodeID(run({"pw-cli", "ls", "Node"}).standardOutput, nodeName);
    };
    pollUntil(
        [&] {
            const std::optional<std::string> id = listedID();
            if (!id) {
                return true;
            }
            run({"pw-cli", "destroy", *id});
            return !listedID();
        },
        kNodeGoneLimit);
}

void PipeWireHarness::stop() {
    pulse_.reset();
    wireplumber_.reset();
    pipewire_.reset();
}

void PipeWireHarness::restart() {
    stop();
    // A pipewire that had to be killed leaves its socket behind, which would pass for the new
    // one's before it listens.
    std::filesystem::remove(runtimeDirectory() / "pipewire-0");
    startDaemons();
    waitUntilReady();
}

bool PipeWireHarness::sessionManagerAlive() {
    return wireplumber_ && !wireplumber_->hasExited();
}

std::string PipeWireHarness::logs() const {
    std::string text;
    for (const char* name : {"pipewire", "wireplumber", "pipewire-pulse", "commands"}) {
        text += std::string("--- ") + name + ".log\n" +
                readFile(folder() / (std::string(name) + ".log"));
    }
    return text;
}

}  // namespace velvane::testing
