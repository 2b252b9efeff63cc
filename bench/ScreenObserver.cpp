#include "bench/ScreenObserver.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace velvane::bench {

namespace {

constexpr std::uint8_t kSentBit = 0x80;
constexpr std::uint32_t kColourMask = 0xffffff;
constexpr std::uint32_t kLongestProperty = 1024;

struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};

template <typename Reply>
std::unique_ptr<Reply, Free> owned(Reply* reply) {
    return std::unique_ptr<Reply, Free>(reply);
}

}  // namespace

ScreenObserver::ScreenObserver() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X display");
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    selectEvents();
}

ScreenObserver::~ScreenObserver() {
    xcb_disconnect(connection_);
}

// XInput 2.2 delivers raw button presses to every client that asks, grabs or not, so the
// press of a synthetic click is seen even though the tray icon's owner receives it.
void ScreenObserver::selectEvents() {
    const std::uint32_t structure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &structure);
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        throw std::runtime_error("the X server has no XInput extension");
    }
    inputOpcode_ = extension->major_opcode;
    const auto version = owned(xcb_input_xi_query_version_reply(
        connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr));
    if (!version || version->major_version < 2 ||
        (version->major_version == 2 && version->minor_version < 2)) {
        throw std::runtime_error("the X server has no XInput 2.2");
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    const auto error = owned(xcb_request_check(
        connection_, xcb_input_xi_select_events_checked(connection_, root_, 1, &selection.head)));
    if (error) {
        throw std::runtime_error("cannot listen to the display's button presses");
    }
}

void ScreenObserver::fillRoot(std::uint32_t pixel) {
    xcb_change_window_attributes(connection_, root_, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection_, 0, root_, 0, 0, 0, 0);
    owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::uint32_t ScreenObserver::atom(const std::string& name) {
    const auto reply = owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> ScreenObserver::cardinals(Window window, const std::string& name,
                                                     std::uint32_t type) {
    const auto reply = owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, atom(name), type, 0, kLongestProperty), nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

std::vector<ScreenObserver::Window> ScreenObserver::clientList() {
    return cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
}

std::optional<pid_t> ScreenObserver::processOf(Window window) {
    const auto values = cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    if (values.empty()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(values.front());
}

std::string ScreenObserver::instanceOf(Window window) {
    const auto reply =
        owned(xcb_get_property_reply(connection_,
                                     xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS,
                                                      XCB_ATOM_STRING, 0, kLongestProperty),
                                     nullptr));
    if (!reply || reply->format != 8) {
        return {};
    }
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    const std::string both(text, length);
    return both.substr(0, both.find('\0'));
}

bool ScreenObserver::isViewable(Window window) {
    const auto attributes = owned(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool ScreenObserver::isInside(Window window, Window ancestor) {
    Window current = window;
    while (current != root_ && current != XCB_NONE) {
        const auto tree =
            owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr));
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
    const auto geometry =
        owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !origin) {
        return std::nullopt;
    }
    return Area{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

bool ScreenObserver::showsDrawnContent(Window window, std::uint32_t rootPixel) {
    const auto geometry =
        owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry) {
        return false;
    }
    const auto image =
        owned(xcb_get_image_reply(connection_,
                                  xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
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
    while (auto event = owned(xcb_poll_for_event(connection_))) {
        const auto type = static_cast<std::uint8_t>(event->response_type & ~kSentBit);
        if (type == XCB_REPARENT_NOTIFY) {
            const auto* reparent =
                reinterpret_cast<const xcb_reparent_notify_event_t*>(event.get());
            if (reparent->parent != root_) {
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
    owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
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
    xcb_flush(connection_);
    pollfd watched{.fd = xcb_get_file_descriptor(connection_), .events = POLLIN, .revents = 0};
    ::poll(&watched, 1, static_cast<int>(timeLimit.count()));
}

}  // namespace velvane::bench
