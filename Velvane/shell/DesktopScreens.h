#pragma once

#include "Velvane/shell/ScreenGeometry.h"

namespace velvane {

// The screens as Qt sees them. On X11 the visible area leaves out the panels' reserved struts.
class DesktopScreens : public ScreenGeometry {
  public:
    // `pointerKnown`: whether the display tells where the pointer is outside Velvane's windows.
    explicit DesktopScreens(bool pointerKnown = true) : pointerKnown_(pointerKnown) {}

    std::vector<ScreenArea> screens() const override;
    std::optional<ScreenArea> mainScreen() const override;
    std::optional<QPoint> pointerLocation() const override;

  private:
    bool pointerKnown_;
};

}  // namespace velvane
