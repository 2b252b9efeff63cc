#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace velvane::testing {

// A program started for a test, without a shell, in the test's environment. Its standard input
// and output can be pipes to the test; its standard error goes to a log file. It is ended by its
// process ID on destruction (SIGTERM, then SIGKILL if it does not exit in time) and reaped, and
// the kernel ends it should the test die first.
class ChildProcess {
  public:
    struct Options {
        bool pipeStandardInput = false;
        bool pipeStandardOutput = false;
        // Where standard error (and standard output when not piped) go; /dev/null when empty.
        std::filesystem::path log;
        // A descriptor of the test passed on to the program under the number `inheritedAs`.
        int inheritedDescriptor = -1;
        int inheritedAs = 3;
        // Whether the program leads a process group of its own (whose ID is its process ID),
        // so that it and whatever it starts can be ended together.
        bool ownProcessGroup = false;
    };

    // Throws std::runtime_error when the program cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, const Options& options);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    bool hasExited();
    // How the program ended, as waitpid(2) reported it; none until it has been reaped.
    std::optional<int> waitStatus() const { return waitStatus_; }

    bool writeLine(const std::string& line);
    // The next line the program prints, without its newline; none when it closes its output or
    // prints nothing within the time limit.
    std::optional<std::string> readLine(std::chrono::milliseconds timeLimit);

    // Asks the program to end and reaps it; SIGKILL when it is still running after the limit.
    void stop(std::chrono::milliseconds timeLimit = std::chrono::milliseconds(3000));

  private:
    pid_t pid_ = -1;
    std::optional<int> waitStatus_;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};

// The executable of this name on $PATH (or the path itself, when it is executable).
std::optional<std::string> findProgram(const std::string& name);
bool programInstalled(const std::string& name);

}  // namespace velvane::testing
