#include "Velvane/panel/ReadinessPanelViews.h"

#include "Velvane/panel/PanelImageProvider.h"
#include "Velvane/panel/QmlModule.h"

namespace velvane::ReadinessPanelViews {

namespace {

QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Velvane/panel/%1").arg(QLatin1String(file)));
}

}  // namespace

void prepareEngine(QQmlEngine& engine, ReadinessPanelModel& model) {
    QmlModule::prepareEngine(engine);
    // An earlier model's provider is replaced.
    QmlModule::replaceProvider(engine, PanelImageProvider::providerId,
                               new PanelImageProvider(model));
}

QUrl meetingReadinessView() {
    return view("MeetingReadinessView.qml");
}

QUrl testShareView() {
    return view("TestShareView.qml");
}

}  // namespace velvane::ReadinessPanelViews
