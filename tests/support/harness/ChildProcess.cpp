#include "tests/support/harness/ChildProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velvane::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kStopCheckInterval{5};

// A socket pair rather than a pipe, so that writing to a program that has exited fails with
// EPIPE instead of raising SIGPIPE in the test.
std::array<int, 2> makeChannel() {
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        throw std::runtime_error("cannot make a socket pair");
    }
    return ends;
}

int remainingMilliseconds(SteadyClock::time_point deadline) {
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return remaining.count() > 0 ? static_cast<int>(remaining.count()) : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options) {
    const auto program = findProgram(arguments.front());
    if (!program) {
        throw std::runtime_error(arguments.front() + " is not installed");
    }
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const std::string logPath = options.log.empty() ? "/dev/null" : options.log.string();
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const auto input = options.pipeStandardInput ? makeChannel() : std::array<int, 2>{-1, -1};
    const auto output = options.pipeStandardOutput ? makeChannel() : std::array<int, 2>{-1, -1};
    // Above the number it is to get, so that putting it there cannot overwrite another one.
    const int inherited =
        options.inheritedDescriptor >= 0
            ? ::fcntl(options.inheritedDescriptor, F_DUPFD_CLOEXEC, options.inheritedAs + 1)
            : -1;
    std::array<int, 2> failure{};
    if (devNull < 0 || log < 0 || ::pipe2(failure.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot prepare the descriptors of " + arguments.front());
    }

    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here on. The program is ended with the test even
        // when the test crashes before it could end the program itself.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        if (options.ownProcessGroup) {
            ::setpgid(0, 0);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const bool ready = ::dup2(input[0] >= 0 ? input[0] : devNull, STDIN_FILENO) >= 0 &&
                           ::dup2(output[1] >= 0 ? output[1] : log, STDOUT_FILENO) >= 0 &&
                           ::dup2(log, STDERR_FILENO) >= 0 &&
                           (inherited < 0 || ::dup2(inherited, options.inheritedAs) >= 0);
        if (ready) {
            ::execve(program->c_str(), argv.data(), environ);
        }
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }

    for (int fd : {devNull, log, input[0], output[1], inherited, failure[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    input_ = input[1];
    output_ = output[0];
    int error = 0;
    const ssize_t reported = pid_ > 0 ? ::read(failure[0], &error, sizeof error) : -1;
    ::close(failure[0]);
    if (reported != 0) {
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

ChildProcess::~ChildProcess() {
    stop();
    for (int fd : {input_, output_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool ChildProcess::hasExited() {
    if (pid_ <= 0) {
        return true;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        waitStatus_ = status;
        return true;
    }
    return false;
}

bool ChildProcess::writeLine(const std::string& line) {
    if (input_ < 0) {
        return false;
    }
    const std::string text = line + "\n";
    std::string_view rest(text);
    while (!rest.empty()) {
        const ssize_t written = ::send(input_, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeLimit) {
    const auto deadline = SteadyClock::now() + timeLimit;
    while (buffered_.find('\n') == std::string::npos) {
        pollfd watched{.fd = output_, .events = POLLIN, .revents = 0};
        if (output_ < 0 || ::poll(&watched, 1, remainingMilliseconds(deadline)) <= 0) {
            return std::nullopt;
        }
        std::array<char, 512> chunk;
        const ssize_t count = ::read(output_, chunk.data(), chunk.size());
        if (count <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk.data(), static_cast<std::size_t>(count));
    }
    const auto end = buffered_.find('\n');
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
}

void ChildProcess::stop(std::chrono::milliseconds timeLimit) {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    const auto deadline = SteadyClock::now() + timeLimit;
    while (!hasExited()) {
        if (SteadyClock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            if (::waitpid(pid_, &status, 0) == pid_) {
                waitStatus_ = status;
            }
            pid_ = -1;
            return;
        }
        ::poll(nullptr, 0, static_cast<int>(kStopCheckInterval.count()));
    }
}

std::optional<std::string> findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return ::access(name.c_str(), X_OK) == 0 ? std::optional(name) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = rest.find(':');
        const std::string candidate = std::string(rest.substr(0, colon)) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(colon + 1);
    }
}

bool programInstalled(const std::string& name) {
    return findProgram(name).has_value();
}

}  // namespace velvane::testing
