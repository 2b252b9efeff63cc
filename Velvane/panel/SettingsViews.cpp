#include "Velvane/panel/SettingsViews.h"

#include "Velvane/panel/QmlModule.h"

namespace velvane::SettingsViews {

void prepareEngine(QQmlEngine& engine) {
    QmlModule::prepareEngine(engine);
}

QUrl settingsView() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Velvane/settings/SettingsView.qml"));
}

}  // namespace velvane::SettingsViews
