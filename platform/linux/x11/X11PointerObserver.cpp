#include "platform/linux/x11/X11PointerObserver.h"

#include <cstdlib>
#include <vector>

#include <unistd.h>
#include <xcb/xinput.h>

namespace velvane {

namespace {

constexpr std::uint8_t kLeftButton = 1;
constexpr std::uint8_t kRightButton = 3;
// Windows nest only a few levels deep under the root: frame, client, an embedded icon.
constexpr int kMaximumDepth = 16;

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

}  // namespace

X11PointerObserver::X11PointerObserver() = default;

X11PointerObserver::~X11PointerObserver() = default;

bool X11PointerObserver::start(Handler handler) {
    if (notifier_ || !connection_.isUsable() || !selectRawPresses()) {
        return false;
    }
    handler_ = std::move(handler);
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_.fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { onReadable(); });
    return true;
}

bool X11PointerObserver::selectRawPresses() {
    xcb_connection_t* x = connection_.raw();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    inputOpcode_ = extension->major_opcode;
    const auto version =
        owned(xcb_input_xi_query_version_reply(x, xcb_input_xi_query_version(x, 2, 2), nullptr));
    if (!version || version->major_version < 2) {
        return false;
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    const auto error = owned(xcb_request_check(
        x, xcb_input_xi_select_events_checked(x, connection_.root(), 1, &selection.head)));
    return error == nullptr;
}

void X11PointerObserver::onReadable() {
    // Judging a press asks the server where the pointer is, and events that arrive meanwhile are
    // read off the socket with the answer: the notifier would not tell of them again.
    if (reportPresses(&xcb_poll_for_event)) {
        while (reportPresses(&xcb_poll_for_queued_event)) {
        }
    }
}

bool X11PointerObserver::reportPresses(NextEvent next) {
    std::vector<Button> presses;
    bool anyEvent = false;
    while (xcb_generic_event_t* event = next(connection_.raw())) {
        anyEvent = true;
        if (const std::optional<Button> button = pressedButton(*event)) {
            presses.push_back(*button);
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_.raw()) != 0) {
        notifier_->setEnabled(false);
        return false;
    }
    for (const Button button : presses) {
        if (!pointerIsOverOwnWindow()) {
            handler_(button);
        }
    }
    return anyEvent;
}

std::optional<GlobalPointerObserver::Button> X11PointerObserver::pressedButton(
    const xcb_generic_event_t& event) const {
    constexpr std::uint8_t kSentBit = 0x80;
    if ((event.response_type & ~kSentBit) != XCB_GE_GENERIC) {
        return std::nullopt;
    }
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (generic.extension != inputOpcode_ || generic.event_type != XCB_INPUT_RAW_BUTTON_PRESS) {
        return std::nullopt;
    }
    const auto& press = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
    if (press.detail == kLeftButton) {
        return Button::left;
    }
    if (press.detail == kRightButton) {
        return Button::right;
    }
    return std::nullopt;
}

bool X11PointerObserver::pointerIsOverOwnWindow() {
    xcb_connection_t* x = connection_.raw();
    const auto ownProcess = static_cast<std::uint32_t>(::getpid());
    xcb_window_t window = connection_.root();
    for (int depth = 0; depth < kMaximumDepth; ++depth) {
        const auto pointer =
            owned(xcb_query_pointer_reply(x, xcb_query_pointer(x, window), nullptr));
        if (!pointer || pointer->child == XCB_NONE) {
            return false;
        }
        window = pointer->child;
        std::uint32_t process = 0;
        xcb_ewmh_connection_t& ewmh = connection_.ewmh();
        if (xcb_ewmh_get_wm_pid_reply(&ewmh, xcb_ewmh_get_wm_pid(&ewmh, window), &process,
                                      nullptr) != 0 &&
            process == ownProcess) {
            return true;
        }
    }
    return false;
}

}  // namespace velvane
