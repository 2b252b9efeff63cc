#include "platform/linux/camera/QtPhotoOutput.h"

#include <QCoreApplication>
#include <QImageWriter>

#include "platform/linux/camera/PhotoEncoding.h"
#include "platform/linux/camera/QtCaptureSession.h"

namespace velvane {

std::vector<PhotoCodec> QtPhotoOutput::availablePhotoCodecTypes() const {
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    std::vector<PhotoCodec> codecs;
    for (PhotoCodec codec :
         {PhotoCodec::jpeg, PhotoCodec::png, PhotoCodec::webp, PhotoCodec::tiff}) {
        if (writable.contains(PhotoEncoding::formatName(codec))) {
            codecs.push_back(codec);
        }
    }
    return codecs;
}

void QtPhotoOutput::capturePhoto(const PhotoSettings& settings, PhotoHandler handler) {
    std::shared_ptr<QtCaptureSession> session;
    {
        const std::lock_guard lock(mutex_);
        session = session_.lock();
    }
    if (session) {
        session->capturePhoto(settings.codec.value_or(PhotoEncoding::defaultCodec),
                              std::move(handler));
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handler = std::move(handler)] { handler(std::nullopt); },
        Qt::QueuedConnection);
}

void QtPhotoOutput::attach(std::weak_ptr<QtCaptureSession> session) {
    const std::lock_guard lock(mutex_);
    session_ = std::move(session);
}

}  // namespace velvane
