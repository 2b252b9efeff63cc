#include "platform/linux/system/PosixProcessRunner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/system/UniqueFd.h"

extern char** environ;

namespace velvane {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Without a process descriptor (kernels before 5.3) the exit is noticed by looking this often.
constexpr std::chrono::milliseconds exitCheckInterval{10};

bool configureFileActions(posix_spawn_file_actions_t& actions, int outputFd, int errorFd) {
    return posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO) == 0 &&
           posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO) == 0 &&
           posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) ==
               0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
}

// The child starts with no blocked signal and every signal at its default action, whatever this
// process (or the thread calling) has set up, as the leader of a process group of its own, so
// that ending it can end whatever it started too.
bool configureAttributes(posix_spawnattr_t& attributes) {
    sigset_t noSignals;
    sigset_t allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    return posix_spawnattr_setsigmask(&attributes, &noSignals) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &allSignals) == 0 &&
           posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
           posix_spawnattr_setflags(
               &attributes, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                               POSIX_SPAWN_SETPGROUP)) == 0;
}

std::optional<pid_t> spawn(const std::string& executable, const std::vector<std::string>& arguments,
                           int outputFd, int errorFd) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return std::nullopt;
    }
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    pid_t child = -1;
    const bool started =
        configureFileActions(actions, outputFd, errorFd) && configureAttributes(attributes) &&
        posix_spawn(&child, executable.c_str(), &actions, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started ? std::optional<pid_t>(child) : std::nullopt;
}

std::optional<int> exitCodeOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? std::optional<int>(WEXITSTATUS(waitStatus)) : std::nullopt;
}

// True once the child has ended and been reaped; `exitCode` then holds its exit code, if it
// exited normally. A child that something else reaped first counts as ended without a code.
bool reaped(pid_t child, int options, std::optional<int>& exitCode) {
    while (true) {
        int waitStatus = 0;
        const pid_t result = ::waitpid(child, &waitStatus, options);
        if (result == child) {
            exitCode = exitCodeOf(waitStatus);
            return true;
        }
        if (result == 0) {
            return false;
        }
        if (errno != EINTR) {
            exitCode = std::nullopt;
            return true;
        }
    }
}

int pollTimeout(SteadyClock::duration remaining, bool canSeeExit) {
    auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining);
    if (!canSeeExit) {
        milliseconds = std::min(milliseconds, exitCheckInterval);
    }
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(milliseconds.count(), 0));
}

// One of the child's output pipes and what has been read from it.
struct Stream {
    UniqueFd fd;
    std::string bytes = {};
};

// Waits until there is output to read, the child has ended, or `remaining` has passed.
void waitForActivity(const Stream& output, const Stream& error, const UniqueFd& exitNotice,
                     SteadyClock::duration remaining) {
    std::array<pollfd, 3> watched{};
    nfds_t count = 0;
    for (const UniqueFd* fd : {&output.fd, &error.fd, &exitNotice}) {
        if (fd->valid()) {
            watched[count++] = pollfd{.fd = fd->get(), .events = POLLIN, .revents = 0};
        }
    }
    ::poll(watched.data(), count, pollTimeout(remaining, exitNotice.valid()));
}

// Reads whatever output is available without blocking, keeping the first `limit` bytes; closes
// the pipe at its end. False once the child has written more than `limit`.
bool drain(UniqueFd& output, std::string& bytes, std::size_t limit) {
    std::array<char, 65536> buffer;
    bool withinLimit = true;
    while (output.valid()) {
        const ssize_t count = ::read(output.get(), buffer.data(), buffer.size());
        if (count > 0) {
            const auto size = static_cast<std::size_t>(count);
            const std::size_t room = limit - std::min(limit, bytes.size());
            withinLimit = withinLimit && size <= room;
            bytes.append(buffer.data(), std::min(size, room));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            output.reset();
        }
    }
    return withinLimit;
}

enum class Ending { exited, outOfTime, tooMuchOutput };

// Reads what both pipes hold; false once the standard output has grown past its limit. What
// comes on the standard error past its limit is dropped.
bool drainBoth(Stream& output, Stream& error) {
    drain(error.fd, error.bytes, PosixProcessRunner::maximumErrorSize);
    return drain(output.fd, output.bytes, PosixProcessRunner::maximumOutputSize);
}

// Runs until the child has ended, `deadline` has passed or the output has grown past its limit,
// collecting the output meanwhile.
Ending waitForExit(pid_t child, Stream& output, Stream& error, const UniqueFd& exitNotice,
                   SteadyClock::time_point deadline, std::optional<int>& exitCode) {
    while (!reaped(child, WNOHANG, exitCode)) {
        const auto now = SteadyClock::now();
        if (now >= deadline) {
            return Ending::outOfTime;
        }
        waitForActivity(output, error, exitNotice, deadline - now);
        if (!drainBoth(output, error)) {
            return Ending::tooMuchOutput;
        }
    }
    return drainBoth(output, error) ? Ending::exited : Ending::tooMuchOutput;
}

// Ends the child's whole process group, so that nothing it started keeps running: SIGTERM
// first, SIGKILL once the child has exited or its grace has passed, for whatever of the group
// outlived the first signal. The group's ID stays taken while any member lives, so the second
// signal cannot reach another program. Output written meanwhile is read and dropped, so that a
// full pipe cannot keep the child from exiting.
void end(pid_t child, Stream& output, Stream& error, const UniqueFd& exitNotice) {
    const pid_t group = -child;
    ::kill(group, SIGTERM);
    const auto graceEnd = SteadyClock::now() + PosixProcessRunner::terminationGrace;
    std::optional<int> exitCode;
    while (!reaped(child, WNOHANG, exitCode)) {
        const auto now = SteadyClock::now();
        if (now >= graceEnd) {
            ::kill(group, SIGKILL);
            reaped(child, 0, exitCode);
            return;
        }
        waitForActivity(output, error, exitNotice, graceEnd - now);
        output.bytes.clear();
        error.bytes.clear();
        drainBoth(output, error);
    }
    ::kill(group, SIGKILL);
}

// Readable once the child has ended; invalid on kernels without pidfd_open. The system call is
// made directly because glibc 2.36's declaration of its wrapper cannot be used from C++.
UniqueFd processDescriptor(pid_t child) {
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
}

}  // namespace

PosixProcessRunner::PosixProcessRunner(std::chrono::milliseconds timeLimit)
    : timeLimit_(timeLimit) {}

namespace {

// A pipe whose reading end is this process's, without blocking, and whose writing end is for
// the child.
std::optional<std::pair<Stream, UniqueFd>> childPipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    return std::pair{Stream{UniqueFd(ends[0])}, UniqueFd(ends[1])};
}

}  // namespace

ProcessResult PosixProcessRunner::run(const std::string& executable,
                                      const std::vector<std::string>& arguments) {
    if (executable.empty() || executable.front() != '/') {
        return {};
    }
    auto outputPipe = childPipe();
    auto errorPipe = childPipe();
    if (!outputPipe || !errorPipe) {
        return {};
    }
    auto& [output, childOutput] = *outputPipe;
    auto& [error, childError] = *errorPipe;
    const auto deadline = SteadyClock::now() + timeLimit_;
    const std::optional<pid_t> child =
        spawn(executable, arguments, childOutput.get(), childError.get());
    childOutput.reset();
    childError.reset();
    if (!child) {
        return {};
    }
    const UniqueFd exitNotice = processDescriptor(*child);

    std::optional<int> exitStatus;
    const Ending ending = waitForExit(*child, output, error, exitNotice, deadline, exitStatus);
    if (ending == Ending::exited) {
        return {.launched = true,
                .exitStatus = exitStatus,
                .standardOutput = std::move(output.bytes),
                .standardError = std::move(error.bytes)};
    }
    end(*child, output, error, exitNotice);
    return {.launched = true, .timedOut = ending == Ending::outOfTime};
}

}  // namespace velvane
