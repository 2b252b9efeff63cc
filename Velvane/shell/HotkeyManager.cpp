#include "Velvane/shell/HotkeyManager.h"

#include <QPointer>

namespace velvane {

KeyCombination HotkeyManager::defaultCombination() {
    return {.key = "h", .control = true, .alt = true, .shift = false, .super = true};
}

HotkeyManager::HotkeyManager(GlobalShortcutService& shortcuts, QObject* parent)
    : QObject(parent), shortcuts_(shortcuts) {}

void HotkeyManager::start() {
    shortcuts_.define(shortcutName, defaultCombination());
    // The service keeps the handler for the whole run, longer than the manager may live.
    shortcuts_.onKeyUp(shortcutName, [manager = QPointer(this)] {
        if (manager && manager->onToggle) {
            manager->onToggle();
        }
    });
}

}  // namespace velvane
