/*
 * Passes requests to the KWin script through long polling and takes its reports back. A request
 * moves from waiting_ to inFlight_ when a poll is answered and is forgotten when the next poll
 * arrives, which confirms it. Three single-shot timers watch this cycle: one ends an idle poll,
 * one notices a late poll and one notices lost requests. Nothing is accepted from the bus until
 * trust() has named a sender.
 */
#include "platform/linux/wayland/kwin/KWinScriptEndpoint.h"

namespace velvane {

KWinScriptEndpoint::KWinScriptEndpoint(QDBusConnection bus, Handlers handlers)
    : bus_(std::move(bus)), handlers_(std::move(handlers)) {
    keepAlive_.setSingleShot(true);
    keepAlive_.setInterval(keepAliveMilliseconds);
    connect(&keepAlive_, &QTimer::timeout, this, [this] { answer(); });
    stall_.setSingleShot(true);
    stall_.setInterval(stallMilliseconds);
    connect(&stall_, &QTimer::timeout, this, [this] { onStall(); });
    nextPoll_.setSingleShot(true);
    nextPoll_.setInterval(nextPollMilliseconds);
    connect(&nextPoll_, &QTimer::timeout, this, [this] {
        if (handlers_.pollLate) {
            handlers_.pollLate();
        }
    });
    // Exporting the slots makes their names the D-Bus method names. Qt fills in the trailing
    // QDBusMessage parameter itself; callers do not pass it.
    exported_ =
        bus_.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportAllSlots);
}

KWinScriptEndpoint::~KWinScriptEndpoint() {
    if (exported_) {
        bus_.unregisterObject(QLatin1String(objectPath));
    }
}

void KWinScriptEndpoint::trust(const QString& sender) {
    trustedSender_ = sender;
}

void KWinScriptEndpoint::send(const QString& request) {
    waiting_.append(request);
    if (heldPoll_) {
        answer();
    } else if (!stall_.isActive()) {
        // A running timer is left alone, so that a stream of new requests cannot keep putting off
        // the stall.
        stall_.start();
    }
}

void KWinScriptEndpoint::reset() {
    heldPoll_.reset();
    waiting_.clear();
    inFlight_.clear();
    keepAlive_.stop();
    stall_.stop();
    nextPoll_.stop();
}

// Requests handed to a script that is being replaced may not have been carried out: the new one
// gets them again (each is harmless twice).
void KWinScriptEndpoint::dropPoll() {
    // Unconfirmed requests go in front to keep their order: "a" in flight and "b" waiting become
    // "a", "b".
    waiting_ = std::exchange(inFlight_, {}) + waiting_;
    heldPoll_.reset();
    keepAlive_.stop();
    stall_.stop();
    nextPoll_.stop();
}

void KWinScriptEndpoint::Report(const QString& state, const QDBusMessage& message) {
    if (trusted(message) && handlers_.report) {
        handlers_.report(state.toStdString());
    }
}

void KWinScriptEndpoint::Missed(const QString& request, const QDBusMessage& message) {
    if (trusted(message) && handlers_.missed) {
        handlers_.missed(request.toStdString());
    }
}

QStringList KWinScriptEndpoint::NextRequests(const QDBusMessage& message) {
    if (!trusted(message)) {
        return {};
    }
    stall_.stop();
    nextPoll_.stop();
    inFlight_.clear();
    if (!waiting_.isEmpty()) {
        inFlight_ = waiting_;
        stall_.start();
        nextPoll_.start();
        return std::exchange(waiting_, {});
    }
    // Only one poll is held. An earlier one gets an error, on which the script does not poll
    // again, so that one chain of polls is left.
    if (heldPoll_) {
        bus_.send(
            heldPoll_->createErrorReply(QStringLiteral("app.velvane.Velvane.Error.Superseded"),
                                        QStringLiteral("a newer poll is held")));
    }
    // With a delayed reply Qt ignores the value returned below; answer() sends the real one later
    // from the stored message.
    message.setDelayedReply(true);
    heldPoll_ = message;
    keepAlive_.start();
    return {};
}

bool KWinScriptEndpoint::trusted(const QDBusMessage& message) const {
    // The first test matters: without it, an empty trusted name would match a message that has no
    // sender name.
    return !trustedSender_.isEmpty() && message.service() == trustedSender_;
}

void KWinScriptEndpoint::answer() {
    keepAlive_.stop();
    if (!heldPoll_) {
        return;
    }
    const QDBusMessage poll = *std::exchange(heldPoll_, std::nullopt);
    // Nothing is overwritten here, as the poll being answered cleared inFlight_ when it came in.
    // After a keep-alive timeout waiting_ is empty, so the script gets an empty list and no stall
    // timer is needed.
    inFlight_ = std::exchange(waiting_, {});
    if (!inFlight_.isEmpty()) {
        stall_.start();
    }
    bus_.send(poll.createReply(QVariant::fromValue(inFlight_)));
    nextPoll_.start();
}

void KWinScriptEndpoint::onStall() {
    // Requeued before the handler runs, so that a handler calling dropPoll() or reset() finds the
    // requests in waiting_.
    waiting_ = std::exchange(inFlight_, {}) + waiting_;
    if (handlers_.stalled) {
        handlers_.stalled();
    }
}

}  // namespace velvane
