#include "Velvane/panel/PanelImageProvider.h"

#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/privacy/AppCatalog.h"

namespace velvane {

namespace {

const QString kPhoto = QStringLiteral("photo/");
const QString kAppIcon = QStringLiteral("appicon/");
constexpr int kDefaultIconSide = 44;

QString address(const QString& path) {
    return QStringLiteral("image://%1/%2").arg(QLatin1String(PanelImageProvider::providerId), path);
}

}  // namespace

PanelImageProvider::PanelImageProvider(ReadinessPanelModel& model)
    : QQuickImageProvider(QQuickImageProvider::Image), model_(&model) {}

QUrl PanelImageProvider::photoUrl(int serial) {
    return QUrl(address(kPhoto + QString::number(serial)));
}

QUrl PanelImageProvider::appIconUrl(const std::string& bundleID) {
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(bundleID));
    return QUrl(address(kAppIcon + QString::fromLatin1(encoded)));
}

QImage PanelImageProvider::requestImage(const QString& id, QSize* size,
                                        const QSize& requestedSize) {
    QImage image;
    if (id.startsWith(kPhoto)) {
        image = photo();
    } else if (id.startsWith(kAppIcon)) {
        image =
            appIcon(QUrl::fromPercentEncoding(id.mid(kAppIcon.size()).toLatin1()), requestedSize);
    }
    if (size != nullptr) {
        *size = image.size();
    }
    return image;
}

QImage PanelImageProvider::photo() const {
    if (model_.isNull() || !model_->capturedPhoto()) {
        return {};
    }
    return *model_->capturedPhoto();
}

QImage PanelImageProvider::appIcon(const QString& bundleID, const QSize& requestedSize) const {
    if (model_.isNull()) {
        return {};
    }
    const auto icon = AppCatalog::icon(model_->workspace(), bundleID.toStdString());
    if (!icon) {
        return {};
    }
    const QSize side = requestedSize.isValid() && !requestedSize.isEmpty()
                           ? requestedSize
                           : QSize(kDefaultIconSide, kDefaultIconSide);
    return icon->pixmap(side).toImage();
}

}  // namespace velvane
