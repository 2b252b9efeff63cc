#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/GlobalPointerObserver.h"
#include "platform/linux/x11/X11Connection.h"

namespace velvane {

// Observes button presses on the whole X display through XInput 2 raw events on the root,
// which arrive whichever window takes the press and even while another client grabs the
// pointer. It reads them on a connection of its own, on the GUI thread's event loop. A press
// whose pointer is over a window of this process is not reported.
class X11PointerObserver : public GlobalPointerObserver {
  public:
    X11PointerObserver();
    X11PointerObserver(const X11PointerObserver&) = delete;
    X11PointerObserver& operator=(const X11PointerObserver&) = delete;
    ~X11PointerObserver() override;

    // False without a display or without XInput 2.
    bool start(Handler handler) override;

  private:
    bool selectRawPresses();
    using NextEvent = xcb_generic_event_t* (*)(xcb_connection_t*);

    void onReadable();
    // Reports the presses among the events `next` hands out; false when it handed out none, or
    // when the connection is lost.
    bool reportPresses(NextEvent next);
    std::optional<Button> pressedButton(const xcb_generic_event_t& event) const;
    bool pointerIsOverOwnWindow();

    X11Connection connection_;
    std::uint8_t inputOpcode_ = 0;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velvane
