#include "Velvane/panel/GradientText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace velvane {

GradientText::GradientText(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    updateImplicitSize();
}

void GradientText::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateImplicitSize();
    update();
    emit textChanged();
}

void GradientText::setFont(const QFont& font) {
    if (font == font_) {
        return;
    }
    font_ = font;
    updateImplicitSize();
    update();
    emit fontChanged();
}

void GradientText::setLeadingColor(const QColor& color) {
    if (color == leadingColor_) {
        return;
    }
    leadingColor_ = color;
    update();
    emit colorsChanged();
}

void GradientText::setTrailingColor(const QColor& color) {
    if (color == trailingColor_) {
        return;
    }
    trailingColor_ = color;
    update();
    emit colorsChanged();
}

void GradientText::setRightToLeft(bool rightToLeft) {
    if (rightToLeft == rightToLeft_) {
        return;
    }
    rightToLeft_ = rightToLeft;
    update();
    emit colorsChanged();
}

void GradientText::paint(QPainter* painter) {
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, rightToLeft_ ? trailingColor_ : leadingColor_);
    gradient.setColorAt(1, rightToLeft_ ? leadingColor_ : trailingColor_);
    painter->setPen(QPen(QBrush(gradient), 1));
    painter->setFont(font_);
    painter->setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
    painter->drawText(boundingRect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

void GradientText::updateImplicitSize() {
    const QFontMetricsF metrics(font_);
    setImplicitSize(std::ceil(metrics.horizontalAdvance(text_)), std::ceil(metrics.height()));
}

}  // namespace velvane
