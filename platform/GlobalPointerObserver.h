#pragma once

#include <functional>

namespace velvane {

// Observes presses of the mouse buttons anywhere on the display, like a global event monitor:
// presses in this application's own windows are not reported.
class GlobalPointerObserver {
  public:
    enum class Button { left, right };
    using Handler = std::function<void(Button)>;

    virtual ~GlobalPointerObserver() = default;

    // Reports every left and right press to `handler` on the GUI thread until the observer is
    // destroyed. False when the display offers no way to observe them.
    virtual bool start(Handler handler) = 0;
};

}  // namespace velvane
