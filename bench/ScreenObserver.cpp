#include "bench/ScreenObserver.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include "platform/linux/x11/X11WindowReader.h"

namespace velvane::bench {

namespace {

constexpr std::uint8_t kSentBit = 0x80;
constexpr std::uint32_t kColourMask = 0xffffff;

struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};

template <typename Reply>
std::unique_ptr<Reply, Free> owned(Reply* reply) {
    return std::unique_ptr<Reply, Free>(reply);
}

}  // namespace

ScreenObserver::ScreenObserver() {
    if (!connection_.isUsable()) {
        throw std::runtime_error("cannot connect to the X display");
    }
    selectEvents();
}

// XInput 2.2 delivers raw button presses to every client that asks, grabs or not, so the
// press of a synthetic click is seen even though the tray icon's owner receives it.
void ScreenObserver::selectEvents() {
    const std::uint32_t structure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_.raw(), connection_.root(), XCB_CW_EVENT_MASK,
                                 &structure);
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_.raw(), &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        throw std::runtime_error("the X server has no XInput extension");
    }
    inputOpcode_ = extension->major_opcode;
    const auto version = owned(xcb_input_xi_query_version_reply(
        connection_.raw(), xcb_input_xi_query_version(connection_.raw(), 2, 2), nullptr));
    if (!version || version->major_version < 2 ||
        (version->major_version == 2 && version->minor_version < 2)) {
        throw std::runtime_error("the X server has no XInput 2.2");
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    const auto error = owned(xcb_request_check(
        connection_.raw(), xcb_input_xi_select_events_checked(connection_.raw(), connection_.root(),
                                                              1, &selection.head)));
    if (error) {
        throw std::runtime_error("cannot listen to the display's button presses");
    }
}

void ScreenObserver::fillRoot(std::uint32_t pixel) {
    xcb_change_window_attributes(connection_.raw(), connection_.root(), XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection_.raw(), 0, connection_.root(), 0, 0, 0, 0);
    owned(xcb_get_input_focus_reply(connection_.raw(), xcb_get_input_focus(connection_.raw()),
                                    nullptr));
}

std::optional<X11WindowInfo> ScreenObserver::infoOf(Window window) const {
    const std::vector<X11WindowInfo> read = X11WindowReader(connection_).read({window});
    if (read.empty()) {
        return std::nullopt;
    }
    return read.front();
}

std::vector<ScreenObserver::Window> ScreenObserver::clientList() {
    return connection_.rootWindowList(connection_.ewmh()._NET_CLIENT_LIST);
}

std::optional<pid_t> ScreenObserver::processOf(Window window) {
    const auto info = infoOf(window);
    if (!info || info->processID <= 0) {
        return std::nullopt;
    }
    return static_cast<pid_t>(info->processID);
}

std::string ScreenObserver::instanceOf(Window window) {
    const auto info = infoOf(window);
    return info && info->wmClass ? info->wmClass->instance : std::string();
}

bool ScreenObserver::isViewable(Window window) {
    const auto attributes = owned(xcb_get_window_attributes_reply(
        connection_.raw(), xcb_get_window_attributes(connection_.raw(), window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool ScreenObserver::isInside(Window window, Window ancestor) {
    Window current = window;
    while (current != connection_.root() && current != XCB_NONE) {
        const auto tree = owned(xcb_query_tree_reply(
            connection_.raw(), xcb_query_tree(connection_.raw(), current), nullptr));
        if (!tree) {
            return false;
        }
        current = tree->parent;
        if (current == ancestor) {
            return true;
        }
    }
    return false;
}

std::optional<ScreenObserver::Area> ScreenObserver::areaOf(Window window) {
    const auto geometry = owned(xcb_get_geometry_reply(
        connection_.raw(), xcb_get_geometry(connection_.raw(), window), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        connection_.raw(),
        xcb_translate_coordinates(connection_.raw(), window, connection_.root(), 0, 0), nullptr));
    if (!geometry || !origin) {
        return std::nullopt;
    }
    return Area{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

bool ScreenObserver::showsDrawnContent(Window window, std::uint32_t rootPixel) {
    const auto geometry = owned(xcb_get_geometry_reply(
        connection_.raw(), xcb_get_geometry(connection_.raw(), window), nullptr));
    if (!geometry) {
        return false;
    }
    const auto image = owned(
        xcb_get_image_reply(connection_.raw(),
                            xcb_get_image(connection_.raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                          0, geometry->width, geometry->height, ~0u),
                            nullptr));
    const std::size_t pixels = std::size_t{geometry->width} * geometry->height;
    // A window of the 24-bit visual is read as 32 bits a pixel.
    if (!image || pixels == 0 ||
        static_cast<std::size_t>(xcb_get_image_data_length(image.get())) != pixels * 4) {
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    const std::uint32_t first = data[0] & kColourMask;
    std::size_t rootColoured = 0;
    bool severalColours = false;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t pixel = data[i] & kColourMask;
        rootColoured += pixel == (rootPixel & kColourMask) ? 1 : 0;
        severalColours = severalColours || pixel != first;
    }
    return severalColours && rootColoured < pixels / 2;
}

void ScreenObserver::readEvents() {
    while (auto event = owned(xcb_poll_for_event(connection_.raw()))) {
        const auto type = static_cast<std::uint8_t>(event->response_type & ~kSentBit);
        if (type == XCB_REPARENT_NOTIFY) {
            const auto* reparent =
                reinterpret_cast<const xcb_reparent_notify_event_t*>(event.get());
            if (reparent->parent != connection_.root()) {
                reparented_.push_back(reparent->window);
            }
        } else if (type == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
            if (generic->extension == inputOpcode_ &&
                generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS && !buttonPress_) {
                buttonPress_ = Clock::now();
            }
        }
    }
}

void ScreenObserver::forgetEvents() {
    owned(xcb_get_input_focus_reply(connection_.raw(), xcb_get_input_focus(connection_.raw()),
                                    nullptr));
    readEvents();
    reparented_.clear();
    buttonPress_.reset();
}

std::vector<ScreenObserver::Window> ScreenObserver::takeReparentedWindows() {
    readEvents();
    return std::exchange(reparented_, {});
}

std::optional<ScreenObserver::Clock::time_point> ScreenObserver::takeButtonPress() {
    readEvents();
    return std::exchange(buttonPress_, std::nullopt);
}

void ScreenObserver::waitForEvents(std::chrono::milliseconds timeLimit) {
    xcb_flush(connection_.raw());
    pollfd watched{
        .fd = xcb_get_file_descriptor(connection_.raw()), .events = POLLIN, .revents = 0};
    ::poll(&watched, 1, static_cast<int>(timeLimit.count()));
}

}  // namespace velvane::bench
