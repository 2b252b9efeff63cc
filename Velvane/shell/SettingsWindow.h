#pragma once

#include <QString>

namespace velvane {

// The settings window. Closing it only hides it: it keeps its view and that view's state.
class SettingsWindow {
  public:
    virtual ~SettingsWindow() = default;

    virtual void setTitle(const QString& title) = 0;
    // Centres the window on the screen, shows it in front and gives it the keyboard.
    virtual void present() = 0;
    virtual bool isShown() const = 0;
};

}  // namespace velvane
