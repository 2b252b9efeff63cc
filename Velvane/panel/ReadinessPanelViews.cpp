#include "Velvane/panel/ReadinessPanelViews.h"

#include "Velvane/panel/PanelImageProvider.h"
#include "Velvane/panel/SymbolImageProvider.h"
#include "Velvane/panel/VelvaneQmlModule.h"

namespace velvane::ReadinessPanelViews {

namespace {

QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Velvane/%1").arg(QLatin1String(file)));
}

// The engine owns its providers; an earlier model's provider is replaced.
void replaceProvider(QQmlEngine& engine, const char* id, QQmlImageProviderBase* provider) {
    const QString name = QLatin1String(id);
    engine.removeImageProvider(name);
    engine.addImageProvider(name, provider);
}

}  // namespace

void prepareEngine(QQmlEngine& engine, ReadinessPanelModel& model) {
    VelvaneQmlModule::prepareImports(engine);
    replaceProvider(engine, PanelImageProvider::providerId, new PanelImageProvider(model));
    replaceProvider(engine, SymbolImageProvider::providerId, new SymbolImageProvider());
}

QUrl meetingReadinessView() {
    return view("MeetingReadinessView.qml");
}

QUrl testShareView() {
    return view("TestShareView.qml");
}

}  // namespace velvane::ReadinessPanelViews
