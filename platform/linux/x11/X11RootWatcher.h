#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11RootChanges.h"

namespace velvane {

// Follows changes of the root window's client list and active window on the connection's own
// events, and reports them on the thread's Qt event loop. Error events (for windows that
// vanished between two requests) are dropped.
class X11RootWatcher {
  public:
    using Handler = std::function<void(X11RootChanges)>;

    X11RootWatcher(const X11Connection& connection, Handler handler);
    X11RootWatcher(const X11RootWatcher&) = delete;
    X11RootWatcher& operator=(const X11RootWatcher&) = delete;
    ~X11RootWatcher();

    // Selects property changes on the root. Needs a Qt event loop on the calling thread.
    void start();
    bool isStarted() const { return notifier_ != nullptr; }

    // Takes the events that xcb read while waiting for the replies of other requests: the
    // socket does not become readable again for them, so they would otherwise wait for the
    // next unrelated event.
    void takeQueuedEvents();

  private:
    void onReadable();
    void deliver();
    void take(xcb_generic_event_t* event);
    void scheduleDelivery();
    void stopIfLost();

    const X11Connection& connection_;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    X11RootChanges pending_;
    bool deliveryScheduled_ = false;
    bool delivering_ = false;
};

}  // namespace velvane
