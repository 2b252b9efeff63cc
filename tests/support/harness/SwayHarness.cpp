#include "tests/support/harness/SwayHarness.h"

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

namespace {

using Json = nlohmann::json;

constexpr std::chrono::seconds kAnswerTimeLimit{5};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool runsAsRoot() {
    return ::geteuid() == 0;
}

// XWayland, started by sway in a user namespace where it is not root, makes a missing
// /tmp/.X11-unix without the world-writable mode that the system gives it, and GNOME Shell's
// XWayland then refuses to start ("/tmp/.X11-unix is not writable"). So the folder is made first
// as the system makes it, and one left so by an earlier run is mended.
void prepareX11SocketFolder() {
    const std::filesystem::path folder = "/tmp/.X11-unix";
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
    struct stat facts {};
    if (::lstat(folder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == 0 &&
        (facts.st_mode & 07777) != 01777) {
        ::chmod(folder.c_str(), 01777);
    }
}

}  // namespace

std::optional<std::string> SwayHarness::missingProgram() {
    for (const char* program : {"sway", "swaymsg", "Xwayland", "unshare"}) {
        if (!programInstalled(program)) {
            return program;
        }
    }
    if (!SessionBusHarness::available()) {
        return "dbus-daemon";
    }
    return std::nullopt;
}

SwayHarness::SwayHarness() : socket_(folder() / "runtime" / "sway-ipc.sock") {
    std::filesystem::create_directories(folder() / "runtime");
    std::filesystem::permissions(folder() / "runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(systemApplications());
    std::filesystem::create_directories(folder() / "share-local" / "applications");
    environment_.emplace_back("XDG_RUNTIME_DIR", (folder() / "runtime").string());
    environment_.emplace_back("XDG_DATA_DIRS", (folder() / "share-local").string() + ":" +
                                                   (folder() / "share-system").string());
    environment_.emplace_back("SWAYSOCK", socket_.string());
    environment_.emplace_back("I3SOCK", std::nullopt);
    environment_.emplace_back("XAUTHORITY", std::nullopt);
    environment_.emplace_back("WLR_BACKENDS", "headless");
    environment_.emplace_back("WLR_RENDERER", "pixman");
    environment_.emplace_back("WLR_LIBINPUT_NO_DEVICES", "1");
    writeConfiguration();
    start();
}

SwayHarness::~SwayHarness() {
    stop();
}

std::filesystem::path SwayHarness::systemApplications() const {
    return folder() / "share-system" / "applications";
}

void SwayHarness::stop() {
    if (sway_) {
        sway_->stop();
        sway_.reset();
    }
    std::filesystem::remove(socket_);
    waylandEnvironment_.reset();
    displayEnvironment_.reset();
}

// sway takes SWAYSOCK for its socket only when no file is there yet; the configuration's last
// command writes XWayland's display once sway has made it.
void SwayHarness::start() {
    stop();
    const std::filesystem::path display = folder() / "display";
    std::filesystem::remove(display);
    std::vector<std::string> arguments = {"sway", "-c", (folder() / "config").string()};
    if (runsAsRoot()) {
        prepareX11SocketFolder();
        arguments.insert(arguments.begin(),
                         {"unshare", "--user", "--map-user=1000", "--map-group=1000"});
    }
    ChildProcess::Options options;
    options.log = folder() / "sway.log";
    sway_ = std::make_unique<ChildProcess>(arguments, options);
    if (!pollUntilReady([&] { return std::filesystem::exists(display); },
                        [&] { return running(); })) {
        throw std::runtime_error("sway did not start: " + readFile(options.log));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder() / "runtime")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("wayland-") && entry.path().extension() != ".lock") {
            waylandDisplay_ = name;
        }
    }
    waylandEnvironment_.emplace("WAYLAND_DISPLAY", waylandDisplay_);
    displayEnvironment_.emplace("DISPLAY", readFile(display));
}

bool SwayHarness::running() {
    return sway_ != nullptr && !sway_->hasExited();
}

void SwayHarness::freeze() {
    ::kill(sway_->pid(), SIGSTOP);
}

void SwayHarness::thaw() {
    ::kill(sway_->pid(), SIGCONT);
}

bool SwayHarness::command(const std::string& command) {
    const Json answers = Json::parse(swaymsg({command}), nullptr, false);
    if (!answers.is_array() || answers.empty()) {
        return false;
    }
    for (const Json& answer : answers) {
        if (!answer.is_object() || answer.value("success", false) != true) {
            return false;
        }
    }
    return true;
}

bool SwayHarness::exists(std::uint64_t window) {
    return facts(window).has_value();
}

bool SwayHarness::inScratchpad(std::uint64_t window) {
    const auto found = facts(window);
    return found && found->inScratchpad;
}

bool SwayHarness::isFloating(std::uint64_t window) {
    const auto found = facts(window);
    return found && found->floating;
}

std::string SwayHarness::workspaceOf(std::uint64_t window) {
    const auto found = facts(window);
    return found ? found->workspace : std::string();
}

std::optional<std::uint64_t> SwayHarness::focusedWindow() {
    for (const auto& [id, window] : allWindows()) {
        if (window.focused) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> SwayHarness::windowOf(std::int64_t processID) {
    for (const auto& [id, window] : allWindows()) {
        if (window.processID == processID) {
            return id;
        }
    }
    return std::nullopt;
}

void SwayHarness::writeConfiguration() const {
    const std::string display = (folder() / "display").string();
    std::ofstream(folder() / "config")
        << "xwayland enable\n"
        << "exec printf %s \"$DISPLAY\" > '" << display << ".part' && mv '" << display << ".part' '"
        << display << "'\n";
}

std::string SwayHarness::swaymsg(const std::vector<std::string>& arguments) {
    std::vector<std::string> line = {"swaymsg", "--raw", "--socket", socket_.string()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    ChildProcess::Options options;
    options.pipeStandardOutput = true;
    options.log = folder() / "swaymsg.log";
    ChildProcess process(line, options);
    std::string output;
    while (const auto read = process.readLine(kAnswerTimeLimit)) {
        output += *read + "\n";
    }
    return output;
}

std::optional<SwayHarness::WindowFacts> SwayHarness::facts(std::uint64_t window) {
    for (const auto& [id, facts] : allWindows()) {
        if (id == window) {
            return facts;
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::uint64_t, SwayHarness::WindowFacts>> SwayHarness::allWindows() {
    std::vector<std::pair<std::uint64_t, WindowFacts>> windows;
    const Json tree = Json::parse(swaymsg({"-t", "get_tree"}), nullptr, false);
    const auto walk = [&](const auto& self, const Json& node, std::string workspace,
                          bool floating) {
        if (!node.is_object()) {
            return;
        }
        if (node.value("type", "") == "workspace") {
            workspace = node.value("name", "");
        }
        if (node.contains("shell")) {
            windows.emplace_back(
                node.value("id", std::uint64_t{0}),
                WindowFacts{workspace == "__i3_scratch", floating, node.value("focused", false),
                            node.value("pid", std::int64_t{0}), workspace});
            return;
        }
        for (const Json& child : node.value("nodes", Json::array())) {
            self(self, child, workspace, false);
        }
        for (const Json& child : node.value("floating_nodes", Json::array())) {
            self(self, child, workspace, true);
        }
    };
    walk(walk, tree, std::string(), false);
    return windows;
}

}  // namespace velvane::testing
