#include "platform/linux/wayland/sway/SwayWindows.h"

#include <algorithm>
#include <chrono>

#include "platform/linux/wayland/CompositorProcess.h"
#include "platform/linux/wayland/sway/SwayCommands.h"
#include "platform/linux/wayland/sway/SwayIpcTimeLimit.h"
#include "platform/linux/wayland/sway/SwaySocketPath.h"

namespace velvane {

namespace {

constexpr std::chrono::milliseconds kFirstRetryInterval{1000};
constexpr std::chrono::milliseconds kLongestRetryInterval{30000};

}  // namespace

SwayWindows::SwayWindows(std::string socketPath, std::string displayName, SystemLog& log)
    : socketPath_(std::move(socketPath)),
      displayName_(std::move(displayName)),
      log_(log),
      events_([this] { onEvents(); }, [this](const std::string& why) { lose(why); }),
      retry_(std::make_unique<QTimer>()),
      retryInterval_(kFirstRetryInterval) {
    retry_->setInterval(retryInterval_);
    QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(), [this] { reconnect(); });
    if (!connect()) {
        retry_->start();
    }
}

SwayWindows::~SwayWindows() = default;

bool SwayWindows::available() {
    return reachable_;
}

std::vector<CompositorWindow> SwayWindows::windows() {
    std::vector<CompositorWindow> windows;
    for (const SwayWindowState& state : tree().windows) {
        windows.push_back(state.window);
    }
    return windows;
}

std::optional<std::uint64_t> SwayWindows::activeWindow() {
    return tree().focusedWindow();
}

void SwayWindows::minimize(std::uint64_t window) {
    minimizeAll({window});
}

// One command list for all of them: sway runs its commands in order and answers once.
void SwayWindows::minimizeAll(const std::vector<std::uint64_t>& windows) {
    const SwayTree& view = tree();
    std::string commands;
    for (std::uint64_t window : windows) {
        const SwayWindowState* state = view.find(window);
        if (state && !state->window.minimized) {
            hiddenFrom_[window] = SwayPlace{state->floating, state->workspace};
        }
        const std::string hide = SwayCommands::hide(window);
        commands = commands.empty() ? hide : SwayCommands::chain(commands, hide);
    }
    // sway focuses the workspace a window leaves for the scratchpad, even one out of sight.
    const auto focused = view.focusedWindow();
    if (focused && std::find(windows.begin(), windows.end(), *focused) == windows.end()) {
        commands = SwayCommands::chain(commands, SwayCommands::focus(*focused));
    }
    if (!commands.empty()) {
        run(commands, "ocultar", windows);
    }
}

void SwayWindows::unminimize(std::uint64_t window) {
    const SwayWindowState* state = tree().find(window);
    if (!state || !state->window.minimized) {
        return;
    }
    const auto focused = tree().focusedWindow();
    std::string command = restoreCommand(window);
    if (focused && *focused != window) {
        command = SwayCommands::chain(command, SwayCommands::focus(*focused));
    }
    run(command, "mostrar", window);
}

void SwayWindows::activate(std::uint64_t window) {
    const SwayWindowState* state = tree().find(window);
    const std::string focus = SwayCommands::focus(window);
    run(state && state->window.minimized ? SwayCommands::chain(restoreCommand(window), focus)
                                         : focus,
        "activar", window);
}

std::string SwayWindows::instanceName() {
    return CompositorProcess::describe("sway",
                                       CompositorProcess::peerOf(requests_.fileDescriptor()));
}

void SwayWindows::setChangeHandler(ChangeHandler handler) {
    changed_ = std::move(handler);
}

bool SwayWindows::connect() {
    if (const std::string located = SwaySocketPath::locate(socketPath_); located != socketPath_) {
        log_.write("Velvane: sway IPC: " + socketPath_ + " ya no existe; se usa " + located);
        socketPath_ = located;
    }
    if (!requests_.connect(socketPath_) || !events_.open(socketPath_)) {
        const std::string why = requests_.isOpen() ? events_.error() : requests_.error();
        requests_.close();
        if (!failureLogged_) {
            failureLogged_ = true;
            log_.write("Velvane: sway IPC: no se puede conectar con " + socketPath_ + ": " + why +
                       "; no se podrán ocultar ventanas hasta que responda");
        }
        return false;
    }
    if (failureLogged_) {
        log_.write("Velvane: sway IPC: conectado de nuevo con " + socketPath_);
    }
    failureLogged_ = false;
    reachable_ = true;
    stale_ = true;
    return true;
}

void SwayWindows::reconnect() {
    if (reachable_ || !connect()) {
        return;
    }
    retry_->stop();
    if (changed_) {
        changed_();
    }
}

void SwayWindows::lose(std::string_view why) {
    if (!reachable_) {
        return;
    }
    reachable_ = false;
    requests_.close();
    events_.close();
    view_ = {};
    stale_ = true;
    hiddenFrom_.clear();
    failureLogged_ = true;
    log_.write("Velvane: sway IPC: se perdió la conexión con " + socketPath_ + " (" +
               std::string(why) + "); no se podrán ocultar ventanas hasta que sway vuelva");
    retry_->start(retryInterval_);
    retryInterval_ = std::min(retryInterval_ * 2, kLongestRetryInterval);
}

const SwayTree& SwayWindows::tree() {
    if (!reachable_ || !stale_) {
        return view_;
    }
    const auto reply = requests_.request(SwayIpcType::getTree, {}, swayIpcTimeLimit);
    if (!reply) {
        lose(requests_.error());
        return view_;
    }
    retryInterval_ = kFirstRetryInterval;
    if (auto parsed = SwayTree::parse(reply->payload)) {
        view_ = std::move(*parsed);
        stale_ = false;
    } else {
        log_.write("Velvane: sway IPC: get_tree devolvió un árbol que no se puede leer");
    }
    return view_;
}

void SwayWindows::run(const std::string& command, std::string_view what, std::uint64_t window) {
    run(command, what, std::vector<std::uint64_t>{window});
}

void SwayWindows::run(const std::string& command, std::string_view what,
                      const std::vector<std::uint64_t>& windows) {
    if (!reachable_) {
        return;
    }
    stale_ = true;
    const auto reply = requests_.request(SwayIpcType::runCommand, command, swayIpcTimeLimit);
    if (!reply) {
        lose(requests_.error());
        return;
    }
    if (const auto error = SwayCommands::firstError(reply->payload)) {
        std::string named;
        for (std::uint64_t window : windows) {
            named += (named.empty() ? "" : ", ") + std::to_string(window);
        }
        log_.write("Velvane: sway IPC: no se pudo " + std::string(what) +
                   (windows.size() == 1 ? " la ventana " : " las ventanas ") + named + ": " +
                   *error);
    }
}

std::string SwayWindows::restoreCommand(std::uint64_t window) {
    const auto hidden = hiddenFrom_.find(window);
    if (hidden == hiddenFrom_.end()) {
        return SwayCommands::restore(window, SwayPlace{});
    }
    const std::string command = SwayCommands::restore(window, hidden->second);
    hiddenFrom_.erase(hidden);
    return command;
}

void SwayWindows::onEvents() {
    stale_ = true;
    if (changed_) {
        changed_();
    }
}

}  // namespace velvane
