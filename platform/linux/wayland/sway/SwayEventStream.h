#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "platform/linux/wayland/sway/SwayIpcSocket.h"

namespace velvane {

// A connection of its own that subscribes to sway's window and workspace events and reports
// them on the thread's Qt event loop, together with the end of the connection.
class SwayEventStream {
  public:
    // `changed` runs once for every batch of events read; `lost` when sway goes away, with why.
    SwayEventStream(std::function<void()> changed, std::function<void(std::string)> lost);
    SwayEventStream(const SwayEventStream&) = delete;
    SwayEventStream& operator=(const SwayEventStream&) = delete;
    ~SwayEventStream();

    // Connects and subscribes; sway's answer is read with the events, so that nothing waits
    // for a sway that does not answer. On failure the reason is in error(). Needs a Qt event
    // loop on the calling thread.
    bool open(const std::string& path);
    void close();
    const std::string& error() const { return socket_.error(); }

  private:
    void onReadable();

    std::function<void()> changed_;
    std::function<void(std::string)> lost_;
    SwayIpcSocket socket_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velvane
