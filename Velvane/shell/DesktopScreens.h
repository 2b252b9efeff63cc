#pragma once

#include "Velvane/shell/ScreenGeometry.h"

namespace velvane {

// The screens as Qt sees them. On X11 the visible area leaves out the panels' reserved struts.
class DesktopScreens : public ScreenGeometry {
  public:
    std::vector<ScreenArea> screens() const override;
    std::optional<ScreenArea> mainScreen() const override;
    QPoint pointerLocation() const override;
};

}  // namespace velvane
