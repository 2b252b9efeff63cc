#include "platform/linux/camera/PhotoEncoding.h"

#include <QBuffer>
#include <QImageWriter>

namespace velvane::PhotoEncoding {

QByteArray formatName(PhotoCodec codec) {
    switch (codec) {
        case PhotoCodec::jpeg:
            return QByteArrayLiteral("jpeg");
        case PhotoCodec::png:
            return QByteArrayLiteral("png");
        case PhotoCodec::webp:
            return QByteArrayLiteral("webp");
        case PhotoCodec::tiff:
            return QByteArrayLiteral("tiff");
    }
    return QByteArrayLiteral("jpeg");
}

std::optional<QByteArray> encode(const QImage& picture, PhotoCodec codec) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, formatName(codec));
    if (!writer.write(picture) || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace velvane::PhotoEncoding
