/*
 * Checks how SwaySocketPath::locate replaces a socket path left over from an earlier sway. Each
 * case fills a temporary folder with sockets or plain files of chosen ages, passes one path in
 * that folder to locate, and compares the result with the expected path. The names carry a user ID
 * and a process ID, so the cases combine IDs of running processes with one that cannot be running.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/linux/wayland/sway/SwaySocketPath.h"
#include "tests/support/CaseName.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// A process ID above the kernel's limit, so that no process has it.
std::string deadProcess() {
    std::ifstream limit("/proc/sys/kernel/pid_max");
    long maximum = 0;
    limit >> maximum;
    return std::to_string(maximum + 1);
}

// The test process and its parent provide two different process IDs that are in use while the test
// runs.
const std::string kLive = std::to_string(::getpid());
const std::string kAlsoLive = std::to_string(::getppid());

std::string socketName(const std::string& user, const std::string& process) {
    return "sway-ipc." + user + "." + process + ".sock";
}

// A listening Unix socket at the path, as sway leaves one; closed at the end of the test.
class BoundSocket {
  public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the array holds. The address was zeroed above, so the
        // path stays terminated.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, 1), 0);
    }
    // The object owns its descriptor, and a copy would close it twice. Deleting the copies also
    // leaves no move, which is why the test keeps these objects behind unique_ptr.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    ~BoundSocket() { ::close(fd_); }

  private:
    int fd_;
};

struct Entry {
    std::string name;
    // A regular file instead of a socket.
    bool plainFile = false;
    // How old its last change is.
    std::chrono::seconds age = std::chrono::seconds(0);
};

struct LocateCase {
    std::string name;
    std::string given;
    std::vector<Entry> folder;
    // Empty: the path given.
    std::string expected;
};

class SwaySocketPathTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(SwaySocketPathTest, FindsTheSocketOfTheSwayThatRunsNow) {
    testing::TemporaryDirectory folder;
    // Declared after the folder, so the sockets are closed before the folder object is destroyed.
    std::vector<std::unique_ptr<BoundSocket>> sockets;
    for (const Entry& entry : GetParam().folder) {
        const fs::path path = folder.path() / entry.name;
        if (entry.plainFile) {
            std::ofstream(path) << "not a socket";
        } else {
            sockets.push_back(std::make_unique<BoundSocket>(path));
        }
        // Has to follow the creation of the file, which sets the time itself. An age of 60 seconds
        // puts the entry one minute behind one of age zero.
        fs::last_write_time(path, fs::file_time_type::clock::now() - entry.age);
    }
    const std::string given = (folder.path() / GetParam().given).string();
    // An empty expectation means that locate finds no replacement and hands back the path it was
    // given.
    const std::string expected =
        GetParam().expected.empty() ? given : (folder.path() / GetParam().expected).string();
    EXPECT_EQ(SwaySocketPath::locate(given), expected);
}

const std::string kDead = deadProcess();

// In TheNewestOfTwoRunningSways both processes run, so the age decides: 60 seconds loses to 0.
// NoneOfTheUserWhoseSwayRuns offers four near misses: a socket of user 1001, a process ID that is
// too large, a plain file under a suitable name, and a name with no process part. For the too
// large ID, a limit of 32768 makes kDead 32769 and the name carries 327690. The last two cases
// give a path from which no user can be read, so even a running sway's socket is not taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwaySocketPathTest,
    ::testing::Values(LocateCase{"TheGivenSocketIsStillThere",
                                 socketName("1000", kLive),
                                 {{socketName("1000", kLive)}, {socketName("1000", kAlsoLive)}},
                                 ""},
                      LocateCase{"SwayStartedAgain",
                                 socketName("1000", kDead),
                                 {{socketName("1000", kLive)}},
                                 socketName("1000", kLive)},
                      LocateCase{"TheNewestOfTwoRunningSways",
                                 socketName("1000", kDead),
                                 {{socketName("1000", kLive), false, std::chrono::seconds(60)},
                                  {socketName("1000", kAlsoLive)}},
                                 socketName("1000", kAlsoLive)},
                      LocateCase{"NoneOfTheUserWhoseSwayRuns",
                                 socketName("1000", kDead),
                                 {{socketName("1001", kLive)},
                                  {socketName("1000", kDead + "0")},
                                  {socketName("1000", kAlsoLive), true},
                                  {"sway-ipc.1000.sock"}},
                                 ""},
                      LocateCase{"AGivenPathOfSwaysPrefixAndSuffixAlone",
                                 "sway-ipc.sock",
                                 {{socketName("1000", kLive)}},
                                 ""},
                      LocateCase{"AGivenPathNotNamedAsSwayNamesIt",
                                 "my-sway.sock",
                                 {{socketName("1000", kLive)}},
                                 ""}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
