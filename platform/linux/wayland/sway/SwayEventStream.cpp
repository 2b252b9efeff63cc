#include "platform/linux/wayland/sway/SwayEventStream.h"

#include "platform/linux/wayland/sway/SwayCommands.h"
#include "platform/linux/wayland/sway/SwayIpcTimeLimit.h"

namespace velvane {

namespace {

// The window events tell of new, closed, focused and moved windows; the workspace events of a
// focus that moves to an empty workspace.
constexpr std::string_view kEvents = R"(["window","workspace","shutdown"])";

}  // namespace

SwayEventStream::SwayEventStream(std::function<void()> changed,
                                 std::function<void(std::string)> lost)
    : changed_(std::move(changed)), lost_(std::move(lost)) {}

SwayEventStream::~SwayEventStream() {
    notifier_.reset();
}

bool SwayEventStream::open(const std::string& path) {
    close();
    if (!socket_.connect(path)) {
        return false;
    }
    const auto reply = socket_.request(SwayIpcType::subscribe, kEvents, swayIpcTimeLimit);
    if (!reply) {
        return false;
    }
    if (const auto refused = SwayCommands::firstError("[" + reply->payload + "]")) {
        socket_.close();
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(socket_.fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { onReadable(); });
    return true;
}

void SwayEventStream::close() {
    // The notifier may be the one whose signal is being handled.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    socket_.close();
}

void SwayEventStream::onReadable() {
    const bool open = socket_.readAvailable();
    bool changed = false;
    bool shutdown = false;
    while (const auto message = socket_.next()) {
        changed = changed || message->type == SwayIpcType::windowEvent ||
                  message->type == SwayIpcType::workspaceEvent;
        shutdown = shutdown || message->type == SwayIpcType::shutdownEvent;
    }
    if (!open || shutdown) {
        const std::string why = shutdown ? "sway is shutting down" : socket_.error();
        close();
        lost_(why);
    } else if (changed && changed_) {
        changed_();
    }
}

}  // namespace velvane
