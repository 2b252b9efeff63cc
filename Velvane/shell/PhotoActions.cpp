#include "Velvane/shell/PhotoActions.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>

namespace velvane {

namespace {

QString photoFileName(std::chrono::system_clock::time_point now) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return QStringLiteral("Velvane ") +
           QDateTime::fromMSecsSinceEpoch(milliseconds)
               .toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) +
           QStringLiteral(".jpg");
}

}  // namespace

PhotoActions::PhotoActions(CameraControl& camera, SaveDialog& saveDialog, Clock& clock)
    : camera_(camera), saveDialog_(saveDialog), clock_(clock) {}

void PhotoActions::copyPhoto() {
    const std::optional<QByteArray> data = camera_.capturedData();
    if (!data) {
        return;
    }
    const QImage image = QImage::fromData(*data);
    if (image.isNull()) {
        return;
    }
    // Setting the image replaces everything the clipboard held.
    QGuiApplication::clipboard()->setImage(image);
    camera_.clearCapturedPhoto();
}

void PhotoActions::saveCapturedPhoto() {
    const std::optional<QByteArray> data = camera_.capturedData();
    if (!data) {
        return;
    }
    savePhoto(*data);
    camera_.clearCapturedPhoto();
}

void PhotoActions::savePhoto(QByteArray data) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    saveDialog_.chooseJpegFile(
        photoFileName(clock_.wallClock()), folder,
        [data = std::move(data)](std::optional<QString> path) {
            if (!path) {
                return;
            }
            // Written beside the target and renamed over it, so a failed write leaves any
            // file there as it was. Errors are not reported.
            QSaveFile file(*path);
            if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size()) {
                file.commit();
            }
        });
}

}  // namespace velvane
