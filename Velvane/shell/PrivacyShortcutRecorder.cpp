#include "Velvane/shell/PrivacyShortcutRecorder.h"

#include <utility>

#include "Velvane/shell/HotkeyManager.h"

namespace velvane {

std::unique_ptr<ShortcutRecorder> makePrivacyShortcutRecorder(
    GlobalShortcutService& shortcuts, ShortcutRecorder::LanguageProvider language,
    QObject* parent) {
    return std::make_unique<ShortcutRecorder>(shortcuts, HotkeyManager::shortcutName,
                                              std::move(language), parent);
}

}  // namespace velvane
