#include "Velvane/panel/SymbolImageProvider.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <utility>

namespace velvane {

namespace {

constexpr int kDefaultSide = 24;

// The names the views use, mapped to the files of the bundled set (Tabler Icons).
const std::map<QString, QString>& symbolFiles() {
    static const std::map<QString, QString> files = {
        {"ellipsis.circle", "dots-circle-horizontal"},
        {"video", "video"},
        {"video.slash", "video-off"},
        {"arrow.left.and.right.righttriangle.left.righttriangle.right", "flip-horizontal"},
        {"arrow.triangle.2.circlepath.camera", "camera-rotate"},
        {"checkmark", "check"},
        {"checkmark.seal", "rosette-discount-check"},
        {"checkmark.seal.fill", "rosette-discount-check-filled"},
        {"checkmark.circle.fill", "circle-check-filled"},
        {"exclamationmark.circle.fill", "alert-circle-filled"},
        {"exclamationmark.triangle", "alert-triangle"},
        {"exclamationmark.triangle.fill", "alert-triangle-filled"},
        {"circle", "circle"},
        {"circle.fill", "circle-filled"},
        {"chevron.backward", "chevron-left"},
        {"chevron.left", "chevron-left"},
        {"doc.on.clipboard", "clipboard-copy"},
        {"square.and.arrow.down", "download"},
        {"shield.lefthalf.filled", "shield-half-filled"},
        {"bell", "bell"},
        {"folder", "folder"},
        {"lock", "lock"},
        {"mic", "microphone"},
        {"mic.fill", "microphone-filled"},
        {"camera.fill", "camera-filled"},
        {"wand.and.stars", "wand"},
        {"arrow.uturn.backward", "arrow-back-up"},
        {"app.dashed", "square-dashed"},
        {"pencil", "pencil"},
        {"eye", "eye"},
        {"eye.slash", "eye-off"},
        {"magnifyingglass", "search"},
        {"xmark.circle.fill", "circle-x-filled"},
        {"minus.circle", "circle-minus"},
        {"minus.circle.fill", "circle-minus-filled"},
        {"plus", "plus"},
        {"gearshape", "settings"},
        {"lock.shield", "shield-lock"},
    };
    return files;
}

// The icons are drawn on a 24 by 24 grid; the gradient spans the grid, so that a straight stroke
// (whose own bounding box has no height) is tinted too.
QByteArray gradientDefinition(bool rightToLeft) {
    const char* first = rightToLeft ? "#945cf2" : "#597df5";
    const char* last = rightToLeft ? "#597df5" : "#945cf2";
    return QStringLiteral(
               "<defs><linearGradient id=\"velvaneTint\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
               "y1=\"0\" x2=\"24\" y2=\"0\">"
               "<stop offset=\"0\" stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"%2\"/>"
               "</linearGradient></defs>")
        .arg(QLatin1String(first), QLatin1String(last))
        .toLatin1();
}

// The icon's source with its drawing colour replaced by the tint; empty for a bad tint.
QByteArray tinted(QByteArray svg, const QString& tint) {
    if (tint == QLatin1String("gradient") || tint == QLatin1String("gradient-rtl")) {
        const qsizetype openingEnd = svg.indexOf('>', svg.indexOf("<svg"));
        if (openingEnd < 0) {
            return {};
        }
        svg.insert(openingEnd + 1, gradientDefinition(tint.endsWith(QLatin1String("rtl"))));
        return svg.replace("currentColor", "url(#velvaneTint)");
    }
    const QColor colour(QLatin1Char('#') + tint);
    if (tint.size() != 6 || !colour.isValid()) {
        return {};
    }
    return svg.replace("currentColor", colour.name().toLatin1());
}

QImage render(const QByteArray& svg, const QSize& requestedSize) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        return {};
    }
    QSize side = requestedSize;
    if (side.width() <= 0 && side.height() <= 0) {
        side = QSize(kDefaultSide, kDefaultSide);
    } else if (side.width() <= 0) {
        side.setWidth(side.height());
    } else if (side.height() <= 0) {
        side.setHeight(side.width());
    }
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// The symbol of `id` drawn at `requestedSize`; null for an unknown name or a bad tint.
QImage draw(const QString& id, const QSize& requestedSize) {
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    const auto resource = SymbolImageProvider::resourceFor(id.left(slash));
    if (slash <= 0 || !resource) {
        return {};
    }
    QFile file(*resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return render(tinted(file.readAll(), id.mid(slash + 1)), requestedSize);
}

// Every panel, window and view asks for the same few symbols in the same tints and sizes, so
// each is drawn once and kept for the life of the program.
QImage drawnOnce(const QString& id, const QSize& requestedSize) {
    static QMutex mutex;
    static std::map<std::pair<QString, std::pair<int, int>>, QImage> pictures;
    const auto key =
        std::make_pair(id, std::make_pair(requestedSize.width(), requestedSize.height()));
    const QMutexLocker lock(&mutex);
    const auto known = pictures.find(key);
    if (known != pictures.end()) {
        return known->second;
    }
    QImage image = draw(id, requestedSize);
    if (!image.isNull()) {
        pictures.emplace(key, image);
    }
    return image;
}

}  // namespace

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

std::optional<QString> SymbolImageProvider::resourceFor(const QString& symbol) {
    const auto found = symbolFiles().find(symbol);
    if (found == symbolFiles().end()) {
        return std::nullopt;
    }
    return QStringLiteral(":/velvane/icons/%1.svg").arg(found->second);
}

QImage SymbolImageProvider::requestImage(const QString& id, QSize* size,
                                         const QSize& requestedSize) {
    const QImage image = drawnOnce(id, requestedSize);
    if (size != nullptr) {
        *size = image.size();
    }
    return image;
}

}  // namespace velvane
