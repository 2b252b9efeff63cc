#pragma once

#include <QQuickImageProvider>

namespace velvane {

// Hands the views the pictures of the application's brand images; an image's id is its name.
// A picture is drawn once for each size asked, the header's already while the panel is made.
class BrandImageProvider : public QQuickImageProvider {
  public:
    BrandImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace velvane
