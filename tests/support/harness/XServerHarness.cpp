#include "tests/support/harness/XServerHarness.h"

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XDisplayProbe.h"

namespace velvane::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStartTimeLimit{10};
constexpr std::chrono::milliseconds kRemapInterval{100};
constexpr std::array kPrograms{"Xvfb", "xauth", "openbox"};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string randomCookie() {
    std::random_device device;
    std::string cookie;
    constexpr std::string_view digits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        cookie += digits[device() % digits.size()];
    }
    return cookie;
}

// The display number that Xvfb writes to its -displayfd descriptor once it accepts clients.
std::string readDisplayNumber(int fd) {
    std::string printed;
    const auto deadline = SteadyClock::now() + kStartTimeLimit;
    while (printed.find('\n') == std::string::npos) {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
        if (remaining.count() <= 0 ||
            ::poll(&watched, 1, static_cast<int>(remaining.count())) <= 0) {
            return {};
        }
        std::array<char, 64> chunk;
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count <= 0) {
            return {};
        }
        printed.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return printed.substr(0, printed.find('\n'));
}

}  // namespace

std::optional<std::string> XServerHarness::missingProgram() {
    for (const char* program : kPrograms) {
        if (!programInstalled(program)) {
            return program;
        }
    }
    return std::nullopt;
}

XServerHarness::XServerHarness() : cookie_(randomCookie()) {
    usePrivateFolders();
    startServer();
    startWindowManager();
}

XServerHarness::~XServerHarness() {
    windowManager_.reset();
    server_.reset();
}

std::filesystem::path XServerHarness::systemApplications() const {
    return folder() / "share-system" / "applications";
}

std::filesystem::path XServerHarness::localApplications() const {
    return folder() / "share-local" / "applications";
}

std::filesystem::path XServerHarness::userApplications() const {
    return folder() / "data" / "applications";
}

void XServerHarness::stopServer() {
    windowManager_.reset();
    server_.reset();
}

void XServerHarness::usePrivateFolders() {
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"},
        {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},   {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [variable, name] : folders) {
        const std::filesystem::path path = folder() / name;
        std::filesystem::create_directories(path);
        environment_.emplace_back(variable, path.string());
    }
    std::filesystem::permissions(folder() / "runtime", std::filesystem::perms::owner_all);
    for (const auto& applications :
         {systemApplications(), localApplications(), userApplications()}) {
        std::filesystem::create_directories(applications);
    }
    environment_.emplace_back("XDG_DATA_DIRS", (folder() / "share-local").string() + ":" +
                                                   (folder() / "share-system").string());
    // openbox looks for its theme in the data folders, which no longer include /usr/share.
    std::filesystem::create_directory_symlink("/usr/share/themes", folder() / "data" / "themes");
    environment_.emplace_back("XDG_CONFIG_DIRS", "/etc/xdg");
    environment_.emplace_back("XAUTHORITY", (folder() / "Xauthority").string());
}

void XServerHarness::startServer() {
    const std::filesystem::path serverAuthority = folder() / "Xauthority.server";
    // The server loads every cookie of its file whatever display the entry names.
    authorize(serverAuthority, ":0");
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for the display number");
    }
    ChildProcess::Options options;
    options.log = folder() / "Xvfb.log";
    options.inheritedDescriptor = ends[1];
    options.inheritedAs = 3;
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-auth",
                                 serverAuthority.string(), "-screen", "0", "1280x800x24"},
        options);
    ::close(ends[1]);
    const std::string number = readDisplayNumber(ends[0]);
    ::close(ends[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start: " + readFile(options.log));
    }
    display_ = ":" + number;
    authorize(folder() / "Xauthority", display_);
    environment_.emplace_back("DISPLAY", display_);
}

// openbox announces itself before it has finished starting, and a window mapped in between
// can stay unmanaged. A window of the harness's own is mapped until openbox manages it, which
// it does only from its main loop.
void XServerHarness::startWindowManager() {
    ChildProcess::Options options;
    options.log = folder() / "openbox.log";
    windowManager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"openbox", "--sm-disable"}, options);
    XDisplayProbe probe;
    const XDisplayProbe::Window sentinel = probe.createWindow();
    const bool managed =
        waitUntil([&] { return probe.windowManagerReady(); }, kStartTimeLimit) &&
        waitUntil(
            [&] {
                probe.remap(sentinel);
                return waitUntil([&] { return probe.isListed(sentinel); }, kRemapInterval);
            },
            kStartTimeLimit);
    probe.destroyWindow(sentinel);
    if (!managed || !waitUntil([&] { return !probe.isListed(sentinel); }, kStartTimeLimit)) {
        throw std::runtime_error("openbox did not take over the display: " + readFile(options.log));
    }
}

void XServerHarness::authorize(const std::filesystem::path& file,
                               const std::string& display) const {
    ChildProcess::Options options;
    options.log = folder() / "xauth.log";
    ChildProcess xauth({"xauth", "-q", "-f", file.string(), "add", display, ".", cookie_}, options);
    if (!waitUntil([&] { return xauth.hasExited(); }, kStartTimeLimit)) {
        throw std::runtime_error("xauth did not finish");
    }
}

}  // namespace velvane::testing
