#include "Velvane/panel/SettingsViews.h"

#include "Velvane/panel/SymbolImageProvider.h"
#include "Velvane/panel/VelvaneQmlModule.h"

namespace velvane::SettingsViews {

void prepareEngine(QQmlEngine& engine) {
    VelvaneQmlModule::prepareImports(engine);
    const QString symbols = QLatin1String(SymbolImageProvider::providerId);
    if (engine.imageProvider(symbols) == nullptr) {
        engine.addImageProvider(symbols, new SymbolImageProvider());
    }
}

QUrl settingsView() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Velvane/settings/SettingsView.qml"));
}

}  // namespace velvane::SettingsViews
