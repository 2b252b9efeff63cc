#pragma once

#include <QQmlEngine>
#include <QUrl>

namespace velvane::SettingsViews {

// Makes the settings window's views loadable in `engine`, with their symbols.
void prepareEngine(QQmlEngine& engine);

// The window's content, to be given the SettingsModel as `settings`, the Apps tab's
// SettingsAppListModel as `apps` and the CameraOptionListModel as `cameraOptions`.
QUrl settingsView();

}  // namespace velvane::SettingsViews
