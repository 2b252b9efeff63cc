#include "Velvane/panel/BrandImageProvider.h"

#include "Velvane/panel/BrandImage.h"

namespace velvane {

BrandImageProvider::BrandImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage BrandImageProvider::requestImage(const QString& id, QSize* size,
                                        const QSize& requestedSize) {
    const int height =
        requestedSize.height() > 0 ? requestedSize.height() : BrandImage::headerPictureHeight;
    QImage image = BrandImage::picture(id, height);
    if (requestedSize.width() > 0 && image.width() > requestedSize.width()) {
        image = BrandImage::picture(id, height * requestedSize.width() / image.width());
    }
    if (size != nullptr) {
        *size = image.size();
    }
    return image;
}

}  // namespace velvane
