#include "Velvane/panel/BrandImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace velvane::BrandImage {

namespace {

bool readable(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QImageReader reader(path);
    return !reader.read().isNull();
}

QUrl urlOf(const QString& path) {
    if (path.startsWith(QLatin1Char(':'))) {
        return QUrl(QStringLiteral("qrc") + path);
    }
    return QUrl::fromLocalFile(path);
}

}  // namespace

std::optional<QUrl> source(const QString& name, const QString& folder) {
    for (const char* extension : {"svg", "png"}) {
        const QString path =
            QDir(folder).filePath(name + QLatin1Char('.') + QLatin1String(extension));
        if (readable(path)) {
            return urlOf(path);
        }
    }
    return std::nullopt;
}

}  // namespace velvane::BrandImage
