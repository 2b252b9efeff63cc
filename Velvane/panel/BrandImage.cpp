#include "Velvane/panel/BrandImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <map>
#include <utility>

namespace velvane::BrandImage {

namespace {

constexpr const char* kExtensions[] = {"svg", "png"};

QString pathOf(const QString& name, const QString& folder, const char* extension) {
    return QDir(folder).filePath(name + QLatin1Char('.') + QLatin1String(extension));
}

// The image at `path` drawn `height` pixels high (its own size when `height` is 0).
QImage drawn(const QString& path, int height) {
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    QImageReader reader(path);
    const QSize natural = reader.size();
    if (height > 0 && natural.height() > 0) {
        reader.setScaledSize(QSize(qMax(1, natural.width() * height / natural.height()), height));
    }
    return reader.read();
}

std::optional<QUrl> lookUpFile(const QString& name, const QString& folder) {
    for (const char* extension : kExtensions) {
        const QString path = pathOf(name, folder, extension);
        if (!drawn(path, headerPictureHeight).isNull()) {
            return QUrl::fromLocalFile(path);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QUrl> source(const QString& name, const QString& folder) {
    if (folder != QLatin1String(resourceFolder)) {
        return lookUpFile(name, folder);
    }
    if (picture(name, headerPictureHeight).isNull()) {
        return std::nullopt;
    }
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), name));
}

// The application's resources never change while it runs, so each picture is drawn once.
QImage picture(const QString& name, int height) {
    static std::map<std::pair<QString, int>, QImage> pictures;
    const auto key = std::make_pair(name, height);
    const auto known = pictures.find(key);
    if (known != pictures.end()) {
        return known->second;
    }
    QImage image;
    for (const char* extension : kExtensions) {
        image = drawn(pathOf(name, QLatin1String(resourceFolder), extension), height);
        if (!image.isNull()) {
            break;
        }
    }
    return pictures.emplace(key, image).first->second;
}

}  // namespace velvane::BrandImage
