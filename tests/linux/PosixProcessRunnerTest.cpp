#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/system/PosixProcessRunner.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProcessResultPrinter.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using namespace std::chrono_literals;

ProcessResult exited(int status, std::string output = {}) {
    return {.launched = true, .exitStatus = status, .standardOutput = std::move(output)};
}

// Children of this test process that are still running or not yet reaped, from /proc.
std::vector<pid_t> children() {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // The fields after the command name: state, then the parent's process ID.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid()) {
            found.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
        }
    }
    return found;
}

void expectNoChildLeft() {
    EXPECT_EQ(children(), std::vector<pid_t>{});
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

class PosixProcessRunnerTest : public ::testing::Test {
  protected:
    PosixProcessRunner runner{500ms};
};

TEST_F(PosixProcessRunnerTest, ReturnsWhatTheChildPrintedAndItsExitStatus) {
    EXPECT_EQ(runner.run("/bin/echo", {"hello", "world"}), exited(0, "hello world\n"));
    EXPECT_EQ(runner.run("/usr/bin/printf", {"%s-%s", "0", "1"}), exited(0, "0-1"));
    EXPECT_EQ(runner.run("/bin/true", {}), exited(0));
    EXPECT_EQ(runner.run("/bin/false", {}), exited(1));
    EXPECT_EQ(runner.run("/bin/sh", {"-c", "echo partial; exit 7"}), exited(7, "partial\n"));
    expectNoChildLeft();
}

TEST_F(PosixProcessRunnerTest, AChildEndedByASignalHasNoExitStatus) {
    EXPECT_EQ(runner.run("/bin/sh", {"-c", "kill -KILL $$"}), (ProcessResult{.launched = true}));
    expectNoChildLeft();
}

TEST_F(PosixProcessRunnerTest, PassesEveryArgumentVerbatimWithoutAShell) {
    const std::vector<std::string> arguments{"two words",   "it's",    "\"quoted\"", "a;b",
                                             "$HOME",       "*",       "`id`",       "",
                                             "line\nbreak", "|| true", "> file"};
    std::vector<std::string> printfArguments{"[%s]"};
    printfArguments.insert(printfArguments.end(), arguments.begin(), arguments.end());
    std::string expected;
    for (const std::string& argument : arguments) {
        expected += "[" + argument + "]";
    }
    EXPECT_EQ(runner.run("/usr/bin/printf", printfArguments), exited(0, expected));
}

TEST_F(PosixProcessRunnerTest, OutputLargerThanAPipeBufferDoesNotBlockTheChild) {
    constexpr std::size_t size = 3 * 1024 * 1024 + 17;
    PosixProcessRunner patient;
    const ProcessResult result =
        patient.run("/usr/bin/head", {"-c", std::to_string(size), "/dev/zero"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, std::string(size, '\0'));
}

TEST_F(PosixProcessRunnerTest, AChildPrintingWithoutEndIsEndedWithItsOutputDropped) {
    PosixProcessRunner patient{60s};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(patient.run("/usr/bin/yes", {}), (ProcessResult{.launched = true}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    expectNoChildLeft();
}

struct UnlaunchableCase {
    std::string name;
    std::string executable;
};

class PosixProcessRunnerUnlaunchableTest : public PosixProcessRunnerTest,
                                           public ::testing::WithParamInterface<UnlaunchableCase> {
};

TEST_P(PosixProcessRunnerUnlaunchableTest, IsNotLaunched) {
    EXPECT_EQ(runner.run(GetParam().executable, {"--version"}), ProcessResult{});
    expectNoChildLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Executables, PosixProcessRunnerUnlaunchableTest,
    ::testing::Values(UnlaunchableCase{"ProgramName", "echo"},
                      UnlaunchableCase{"RelativePath", "bin/echo"},
                      UnlaunchableCase{"DotRelativePath", "./echo"}, UnlaunchableCase{"Empty", ""},
                      UnlaunchableCase{"Missing", "/usr/bin/velvane-no-such-program"},
                      UnlaunchableCase{"Folder", "/usr/bin"},
                      UnlaunchableCase{"NotExecutable", "/etc/passwd"}),
    testing::CaseName());

struct HangingCase {
    std::string name;
    std::string executable;
    std::vector<std::string> arguments;
};

class PosixProcessRunnerHangingTest : public PosixProcessRunnerTest,
                                      public ::testing::WithParamInterface<HangingCase> {};

// The bound is far below the child's own run time, so only ending it can meet it.
TEST_P(PosixProcessRunnerHangingTest, IsEndedAtTheLimitWithItsOutputDropped) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runner.run(GetParam().executable, GetParam().arguments),
              (ProcessResult{.launched = true, .timedOut = true}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    expectNoChildLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Children, PosixProcessRunnerHangingTest,
    ::testing::Values(
        HangingCase{"Sleeping", "/bin/sleep", {"60"}},
        HangingCase{"PrintingThenSleeping", "/bin/sh", {"-c", "echo partial; exec sleep 60"}},
        HangingCase{"ClosingItsOutput", "/bin/sh", {"-c", "exec >&-; exec sleep 60"}},
        HangingCase{"IgnoringTerminate", "/bin/sh", {"-c", "trap '' TERM; while :; do :; done"}}),
    testing::CaseName());

struct GrandchildCase {
    std::string name;
    // Starts the grandchild in the background; the script then writes its process ID.
    std::string startGrandchild;
};

class PosixProcessRunnerGrandchildTest : public PosixProcessRunnerTest,
                                         public ::testing::WithParamInterface<GrandchildCase> {
  protected:
    testing::TemporaryDirectory folder;
};

// Whether the process has ended within `timeLimit`: its process descriptor turns readable then,
// whoever reaps it.
bool endsWithin(pid_t process, std::chrono::milliseconds timeLimit) {
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
    if (descriptor < 0) {
        return errno == ESRCH;
    }
    pollfd watched{.fd = descriptor, .events = POLLIN, .revents = 0};
    const bool ended = ::poll(&watched, 1, static_cast<int>(timeLimit.count())) == 1;
    ::close(descriptor);
    return ended;
}

TEST_P(PosixProcessRunnerGrandchildTest, AChildOutOfTimeIsEndedWithWhatItStarted) {
    const std::filesystem::path pidFile = folder.path() / "grandchild.pid";
    const std::string script =
        GetParam().startGrandchild + " & echo $! > '" + pidFile.string() + "'; wait";
    EXPECT_EQ(runner.run("/bin/sh", {"-c", script}),
              (ProcessResult{.launched = true, .timedOut = true}));

    std::ifstream stream(pidFile);
    pid_t grandchild = 0;
    ASSERT_TRUE(stream >> grandchild) << "the script did not start its grandchild";
    const bool ended = endsWithin(grandchild, 5s);
    if (!ended) {
        ::kill(grandchild, SIGKILL);
    }
    EXPECT_TRUE(ended) << "the grandchild " << grandchild << " still runs";
    expectNoChildLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Grandchildren, PosixProcessRunnerGrandchildTest,
    ::testing::Values(GrandchildCase{"Sleeping", "/bin/sleep 60"},
                      GrandchildCase{"IgnoringTerminate", "(trap '' TERM; exec /bin/sleep 60)"},
                      GrandchildCase{"InAShellOfItsOwn", "/bin/sh -c '/bin/sleep 60; :'"}),
    testing::CaseName());

TEST_F(PosixProcessRunnerTest, DoesNotWaitForAGrandchildThatKeepsTheOutputOpen) {
    const ProcessResult result = runner.run("/bin/sh", {"-c", "/bin/sleep 60 & echo $!"});
    ASSERT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(result.timedOut);
    const pid_t grandchild = static_cast<pid_t>(std::stoi(result.standardOutput));
    EXPECT_EQ(::kill(grandchild, SIGKILL), 0);
    expectNoChildLeft();
}

TEST_F(PosixProcessRunnerTest, StandardInputIsTheNullDevice) {
    EXPECT_EQ(runner.run("/bin/readlink", {"/proc/self/fd/0"}), exited(0, "/dev/null\n"));
    EXPECT_EQ(runner.run("/bin/cat", {}), exited(0));
}

TEST_F(PosixProcessRunnerTest, CollectsTheStandardErrorApartFromTheOutput) {
    ProcessResult expected = exited(3, "out\nmore\n");
    expected.standardError = "err\n";
    EXPECT_EQ(runner.run("/bin/sh", {"-c", "echo out; echo err >&2; echo more; exit 3"}), expected);

    const ProcessResult missing = runner.run("/bin/ls", {"/velvane-no-such-folder"});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.standardError.find("/velvane-no-such-folder"), std::string::npos);
}

TEST_F(PosixProcessRunnerTest, KeepsOnlyTheBeginningOfALongStandardError) {
    PosixProcessRunner patient;
    const std::size_t written = 4 * PosixProcessRunner::maximumErrorSize + 5;
    const ProcessResult result = patient.run(
        "/bin/sh", {"-c", "head -c " + std::to_string(written) + " /dev/zero | tr '\\0' e >&2"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, std::string(PosixProcessRunner::maximumErrorSize, 'e'));
}

TEST_F(PosixProcessRunnerTest, PassesOnNoOtherDescriptor) {
    const int inheritable = ::open("/etc/passwd", O_RDONLY);
    ASSERT_GE(inheritable, 3);
    const std::string path = "/proc/self/fd/" + std::to_string(inheritable);
    EXPECT_EQ(runner.run("/bin/readlink", {path}), exited(1));
    EXPECT_EQ(runner.run("/bin/ls", {"/proc/self/fd"}), exited(0, "0\n1\n2\n3\n"));
    ::close(inheritable);
}

// A signal mask line of /proc/<pid>/status ("SigBlk:", "SigIgn:") as a set of bits, signal n
// at bit n - 1.
std::uint64_t signalMask(const std::string& status, const std::string& field) {
    const auto start = status.find(field + ":\t");
    return start == std::string::npos
               ? ~std::uint64_t{0}
               : std::stoull(status.substr(start + field.size() + 2, 16), nullptr, 16);
}

bool hasSignal(std::uint64_t mask, int signal) {
    return (mask >> (signal - 1) & 1U) != 0;
}

// The C library decides itself what its two internal real-time signals start with, so only the
// ordinary signals are looked at.
TEST_F(PosixProcessRunnerTest, TheChildStartsWithNoSignalIgnoredOrBlocked) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGPIPE, &ignore, &previous);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);

    const ProcessResult result = runner.run("/bin/cat", {"/proc/self/status"});

    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_EQ(result.exitStatus, 0);
    // Signals 1 to 31; the C library's internal ones follow.
    constexpr std::uint64_t ordinarySignals = (std::uint64_t{1} << 31) - 1;
    EXPECT_EQ(signalMask(result.standardOutput, "SigIgn") & ordinarySignals, 0U);
    EXPECT_EQ(signalMask(result.standardOutput, "SigBlk") & ordinarySignals, 0U);
    EXPECT_FALSE(hasSignal(signalMask(result.standardOutput, "SigIgn"), SIGPIPE));
}

}  // namespace
}  // namespace velvane
