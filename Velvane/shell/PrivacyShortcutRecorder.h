#pragma once

#include <QObject>
#include <memory>

#include "Velvane/panel/ShortcutRecorder.h"
#include "platform/GlobalShortcutService.h"

namespace velvane {

// The recorder of the shortcut that turns privacy mode on and off (HotkeyManager's), for the
// settings window. `shortcuts` must outlive it; `language` gives the window's UI language. Its
// owner calls refresh() on the recorder when that language changes.
std::unique_ptr<ShortcutRecorder> makePrivacyShortcutRecorder(
    GlobalShortcutService& shortcuts, ShortcutRecorder::LanguageProvider language,
    QObject* parent = nullptr);

}  // namespace velvane
