#include "Velvane/panel/BrandImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <map>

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

std::optional<QUrl> lookUp(const QString& name, const QString& folder) {
    for (const char* extension : {"svg", "png"}) {
        const QString path =
            QDir(folder).filePath(name + QLatin1Char('.') + QLatin1String(extension));
        if (readable(path)) {
            return urlOf(path);
        }
    }
    return std::nullopt;
}

}  // namespace

// The application's resources never change while it runs, so each of their images is read once.
std::optional<QUrl> source(const QString& name, const QString& folder) {
    if (!folder.startsWith(QLatin1Char(':'))) {
        return lookUp(name, folder);
    }
    static std::map<QString, std::optional<QUrl>> resourceImages;
    const QString key = folder + QLatin1Char('/') + name;
    const auto known = resourceImages.find(key);
    if (known != resourceImages.end()) {
        return known->second;
    }
    return resourceImages.emplace(key, lookUp(name, folder)).first->second;
}

}  // namespace velvane::BrandImage
