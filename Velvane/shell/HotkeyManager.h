#pragma once

#include <QObject>
#include <functional>

#include "platform/GlobalShortcutService.h"

namespace velvane {

// The one system-wide shortcut that turns privacy mode on and off: each release of it runs
// onToggle.
class HotkeyManager : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* shortcutName = "togglePrivacy";
    // Control, Alt and Super with H, without Shift.
    static KeyCombination defaultCombination();

    // `shortcuts` must outlive the manager.
    explicit HotkeyManager(GlobalShortcutService& shortcuts, QObject* parent = nullptr);

    // Set by the owner before start().
    std::function<void()> onToggle;

    // Defines the shortcut and listens for its releases. Called once, at launch.
    void start();

  private:
    GlobalShortcutService& shortcuts_;
};

}  // namespace velvane
