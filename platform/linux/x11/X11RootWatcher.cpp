#include "platform/linux/x11/X11RootWatcher.h"

#include <cstdlib>

namespace velvane {

X11RootWatcher::X11RootWatcher(const X11Connection& connection, Handler handler)
    : connection_(connection), handler_(std::move(handler)) {}

X11RootWatcher::~X11RootWatcher() = default;

void X11RootWatcher::start() {
    if (notifier_ || !connection_.isUsable()) {
        return;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_.raw(), connection_.root(), XCB_CW_EVENT_MASK, &mask);
    connection_.flush();
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_.fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { onReadable(); });
}

void X11RootWatcher::takeQueuedEvents() {
    if (!notifier_) {
        return;
    }
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_.raw())) {
        take(event);
    }
    if (pending_.any()) {
        scheduleDelivery();
    }
}

void X11RootWatcher::onReadable() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.raw())) {
        take(event);
    }
    stopIfLost();
    deliver();
}

void X11RootWatcher::deliver() {
    deliveryScheduled_ = false;
    if (delivering_ || !pending_.any()) {
        return;
    }
    const X11RootChanges changes = std::exchange(pending_, {});
    delivering_ = true;
    handler_(changes);
    delivering_ = false;
    takeQueuedEvents();
}

void X11RootWatcher::take(xcb_generic_event_t* event) {
    constexpr std::uint8_t kSentBit = 0x80;
    const auto type = static_cast<std::uint8_t>(event->response_type & ~kSentBit);
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window == connection_.root()) {
            const xcb_ewmh_connection_t& ewmh = connection_.ewmh();
            pending_.clientList = pending_.clientList || change->atom == ewmh._NET_CLIENT_LIST;
            pending_.activeWindow =
                pending_.activeWindow || change->atom == ewmh._NET_ACTIVE_WINDOW;
        }
    }
    std::free(event);
}

void X11RootWatcher::scheduleDelivery() {
    if (deliveryScheduled_) {
        return;
    }
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(
        notifier_.get(), [this] { deliver(); }, Qt::QueuedConnection);
}

void X11RootWatcher::stopIfLost() {
    if (xcb_connection_has_error(connection_.raw()) != 0) {
        notifier_->setEnabled(false);
    }
}

}  // namespace velvane
