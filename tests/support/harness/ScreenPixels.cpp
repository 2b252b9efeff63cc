#include "tests/support/harness/ScreenPixels.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <xcb/xcb.h>

namespace velvane::testing {

namespace {

constexpr std::uint8_t kDepth = 24;
constexpr std::uint8_t kBitsPerPixel = 32;
constexpr std::uint32_t kRedMask = 0xff0000;
constexpr std::uint32_t kGreenMask = 0x00ff00;
constexpr std::uint32_t kBlueMask = 0x0000ff;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};

using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

bool rootVisualIsRgb(const xcb_screen_t* screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual) {
                return visuals.data->red_mask == kRedMask &&
                       visuals.data->green_mask == kGreenMask &&
                       visuals.data->blue_mask == kBlueMask;
            }
        }
    }
    return false;
}

// Whether the server sends 24-bit colour as 32-bit units in this machine's byte order, the
// only form read here.
bool plainTrueColor(const xcb_setup_t* setup) {
    const auto hostOrder = std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                      : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != hostOrder) {
        return false;
    }
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == kDepth) {
            return formats.data->bits_per_pixel == kBitsPerPixel;
        }
    }
    return false;
}

}  // namespace

ScreenPixels::ScreenPixels(QRect area, std::vector<std::uint32_t> pixels)
    : area_(area), pixels_(std::move(pixels)) {}

ScreenPixels ScreenPixels::grab(const QRect& area) {
    int screenNumber = 0;
    Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()) != 0) {
        throw std::runtime_error("cannot connect to the X display");
    }
    const xcb_setup_t* setup = xcb_get_setup(connection.get());
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t* screen = screens.data;
    if (screen->root_depth != kDepth || !plainTrueColor(setup) || !rootVisualIsRgb(screen)) {
        throw std::runtime_error("the display does not keep 24-bit colour in 32-bit pixels");
    }
    const QRect shown =
        area.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (shown.isEmpty()) {
        return ScreenPixels(shown, {});
    }
    const auto cookie = xcb_get_image(
        connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
        static_cast<std::int16_t>(shown.x()), static_cast<std::int16_t>(shown.y()),
        static_cast<std::uint16_t>(shown.width()), static_cast<std::uint16_t>(shown.height()), ~0U);
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_image_reply_t, Free> reply(
        xcb_get_image_reply(connection.get(), cookie, &error));
    std::free(error);
    const auto count =
        static_cast<std::size_t>(shown.width()) * static_cast<std::size_t>(shown.height());
    if (!reply || static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) !=
                      count * sizeof(std::uint32_t)) {
        throw std::runtime_error("the display did not send the screen's pixels");
    }
    std::vector<std::uint32_t> pixels(count);
    std::memcpy(pixels.data(), xcb_get_image_data(reply.get()), count * sizeof(std::uint32_t));
    return ScreenPixels(shown, std::move(pixels));
}

ScreenPixels::Color ScreenPixels::at(int x, int y) const {
    if (!area_.contains(x, y)) {
        return {};
    }
    const auto index =
        static_cast<std::size_t>(y - area_.top()) * static_cast<std::size_t>(area_.width()) +
        static_cast<std::size_t>(x - area_.left());
    const std::uint32_t pixel = pixels_[index];
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

}  // namespace velvane::testing
