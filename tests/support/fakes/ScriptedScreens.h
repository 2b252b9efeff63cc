#pragma once

#include <optional>
#include <vector>

#include "Velvane/shell/ScreenGeometry.h"

namespace velvane::testing {

// ScreenGeometry and a pointer position that the test sets.
class ScriptedScreens : public ScreenGeometry {
  public:
    std::vector<ScreenArea> screens() const override { return screens_; }
    std::optional<ScreenArea> mainScreen() const override {
        if (screens_.empty()) {
            return std::nullopt;
        }
        return screens_.front();
    }
    std::optional<QPoint> pointerLocation() const override { return pointer_; }

    // The first screen is the main one.
    void setScreens(std::vector<ScreenArea> screens) { screens_ = std::move(screens); }
    void movePointer(QPoint location) { pointer_ = location; }
    // As on a display that shows the pointer only over the application's own windows.
    void losePointer() { pointer_.reset(); }

  private:
    std::vector<ScreenArea> screens_;
    std::optional<QPoint> pointer_ = QPoint();
};

}  // namespace velvane::testing
