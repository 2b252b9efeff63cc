#include "Velvane/shell/TrayIconShade.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace velvane::TrayIconShade {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor shadeAgainst(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QImage drawn(const QIcon& picture, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(&painter, image.rect(), Qt::AlignCenter);
    painter.end();
    return image;
}

std::optional<QColor> backgroundBehind(const QImage& onScreen, const QImage& picture) {
    if (onScreen.size() != picture.size()) {
        return std::nullopt;
    }
    const QImage screen = onScreen.convertToFormat(QImage::Format_RGB32);
    const QImage shape = picture.convertToFormat(QImage::Format_ARGB32);
    double red = 0;
    double green = 0;
    double blue = 0;
    int count = 0;
    for (int y = 0; y < shape.height(); ++y) {
        for (int x = 0; x < shape.width(); ++x) {
            if (qAlpha(shape.pixel(x, y)) != 0) {
                continue;
            }
            const QRgb pixel = screen.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return QColor(static_cast<int>(std::lround(red / count)),
                  static_cast<int>(std::lround(green / count)),
                  static_cast<int>(std::lround(blue / count)));
}

QIcon inColour(const QIcon& picture, const QColor& colour, QSize size) {
    QImage image = drawn(picture, size);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace velvane::TrayIconShade
