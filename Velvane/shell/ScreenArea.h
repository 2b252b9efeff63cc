#pragma once

#include <QRect>

namespace velvane {

// One screen in global coordinates: all of it, and the part that panels leave free.
struct ScreenArea {
    QRect frame;
    QRect visibleArea;

    bool operator==(const ScreenArea&) const = default;
};

}  // namespace velvane
