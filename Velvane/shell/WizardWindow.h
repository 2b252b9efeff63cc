#pragma once

#include <functional>

namespace velvane {

// The onboarding wizard's window. While shown it is an ordinary window of the desktop (in the
// taskbar and the window switcher); closed, it is only hidden and can be presented again.
class WizardWindow {
  public:
    virtual ~WizardWindow() = default;

    // Centres the window on the screen, shows it, raises it and gives it the keyboard, even
    // while another application is active.
    virtual void present() = 0;
    virtual void close() = 0;
    virtual bool isShown() const = 0;
    // Runs when the window is about to close, by its close button or by close().
    virtual void setWillCloseHandler(std::function<void()> handler) = 0;
};

}  // namespace velvane
