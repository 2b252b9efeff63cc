#include "Velvane/panel/ReadinessPanelViews.h"

#include "Velvane/panel/CameraPreviewView.h"
#include "Velvane/panel/GradientText.h"
#include "Velvane/panel/PanelImageProvider.h"
#include "Velvane/panel/SymbolImageProvider.h"

namespace velvane::ReadinessPanelViews {

namespace {

const QString kImportPath = QStringLiteral("qrc:/qt/qml");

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
    static const int registered =
        qmlRegisterType<GradientText>("Velvane.Painted", 1, 0, "GradientText");
    (void)registered;
    CameraPreviewView::registerQmlType();
    if (!engine.importPathList().contains(kImportPath)) {
        engine.addImportPath(kImportPath);
    }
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
