#pragma once

#include <QPoint>
#include <optional>
#include <vector>

#include "Velvane/ScreenArea.h"

namespace velvane {

// The screens of the display and the pointer on them, read afresh on every call.
class Screens {
  public:
    virtual ~Screens() = default;

    // In the system's order.
    virtual std::vector<ScreenArea> screens() const = 0;
    // The primary screen; none while the display has no screen.
    virtual std::optional<ScreenArea> mainScreen() const = 0;
    virtual QPoint pointerLocation() const = 0;
};

}  // namespace velvane
