#pragma once

#include <QPoint>
#include <optional>
#include <vector>

#include "Velvane/shell/ScreenArea.h"

namespace velvane {

// The screens of the display and the pointer on them, read afresh on every call.
class ScreenGeometry {
  public:
    virtual ~ScreenGeometry() = default;

    // In the system's order.
    virtual std::vector<ScreenArea> screens() const = 0;
    // The primary screen; none while the display has no screen.
    virtual std::optional<ScreenArea> mainScreen() const = 0;
    // None where the display shows the pointer only over this application's own windows.
    virtual std::optional<QPoint> pointerLocation() const = 0;
};

}  // namespace velvane
