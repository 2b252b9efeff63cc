#pragma once

#include <QPointer>
#include <QQuickImageProvider>
#include <QUrl>
#include <string>

namespace velvane {

class ReadinessPanelModel;

// Serves the panel's pictures that come from the running system: the captured photo and the
// installed applications' icons. It answers nothing once its model is gone.
class PanelImageProvider : public QQuickImageProvider {
  public:
    static constexpr const char* providerId = "velvane";

    explicit PanelImageProvider(ReadinessPanelModel& model);

    // A new address for each photo, so that a view never shows a stale one.
    static QUrl photoUrl(int serial);
    static QUrl appIconUrl(const std::string& bundleID);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

  private:
    QImage photo() const;
    QImage appIcon(const QString& bundleID, const QSize& requestedSize) const;

    QPointer<ReadinessPanelModel> model_;
};

}  // namespace velvane
