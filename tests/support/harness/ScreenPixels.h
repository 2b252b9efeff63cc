#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

namespace velvane::testing {

// What a user sees in an area of the X screen in $DISPLAY: the pixels of whichever windows lie
// there over the root window, read back from the server.
class ScreenPixels {
  public:
    struct Color {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };

    // The part of `area` that lies on the screen. Throws std::runtime_error when the display
    // cannot be reached, refuses the request, or keeps its pixels in a form other than 24-bit
    // colour in 32-bit units.
    static ScreenPixels grab(const QRect& area);

    // In screen coordinates.
    const QRect& area() const { return area_; }
    // The pixel at a point of area().
    Color at(int x, int y) const;

  private:
    ScreenPixels(QRect area, std::vector<std::uint32_t> pixels);

    QRect area_;
    // 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> pixels_;
};

}  // namespace velvane::testing
