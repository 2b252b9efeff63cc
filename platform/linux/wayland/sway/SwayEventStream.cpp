/*
 * Watches one subscribed sway connection and turns what arrives into two callbacks. open()
 * connects, sends the subscription and sets a notifier on the socket; from then on onReadable
 * drains the socket each time the event loop finds it readable. It ends in at most one callback,
 * for a change or for the loss of the connection.
 */
#include "platform/linux/wayland/sway/SwayEventStream.h"

#include <optional>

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
    if (!socket_.send(SwayIpcType::subscribe, kEvents, swayIpcTimeLimit)) {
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
        // Deletion waits for the event loop, so the notifier is switched off at once, before its
        // descriptor is closed.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    socket_.close();
}

void SwayEventStream::onReadable() {
    const bool open = socket_.readAvailable();
    bool changed = false;
    std::optional<std::string> ended;
    // Messages are drained even when the read found the connection at its end, so a shutdown
    // notice that came just before it still supplies the reason.
    while (const auto message = socket_.next()) {
        changed = changed || message->type == SwayIpcType::windowEvent ||
                  message->type == SwayIpcType::workspaceEvent;
        if (message->type == SwayIpcType::shutdownEvent) {
            ended = "sway se está cerrando";
        } else if (message->type == SwayIpcType::subscribe) {
            // The answer to a subscription is a single object, so brackets make it the one-element
            // list that firstError reads.
            if (const auto refused = SwayCommands::firstError("[" + message->payload + "]")) {
                ended = "sway se negó a informar de sus eventos: " + *refused;
            }
        }
    }
    if (!open || ended) {
        // The reason is copied before close() touches the socket. No member is used after lost_,
        // so the handler may call open() again.
        const std::string why = ended ? *ended : socket_.error();
        close();
        lost_(why);
    } else if (changed && changed_) {
        changed_();
    }
}

}  // namespace velvane
