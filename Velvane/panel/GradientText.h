#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QString>

#include <QtQml/qqmlregistration.h>

namespace velvane {

// One line of text drawn in a horizontal gradient from the leading to the trailing edge, the
// way the views colour a label with the brand gradient.
class GradientText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor leadingColor READ leadingColor WRITE setLeadingColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor trailingColor READ trailingColor WRITE setTrailingColor NOTIFY colorsChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY colorsChanged)

  public:
    explicit GradientText(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor leadingColor() const { return leadingColor_; }
    void setLeadingColor(const QColor& color);
    QColor trailingColor() const { return trailingColor_; }
    void setTrailingColor(const QColor& color);
    bool rightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool rightToLeft);

    void paint(QPainter* painter) override;

  signals:
    void textChanged();
    void fontChanged();
    void colorsChanged();

  private:
    void updateImplicitSize();

    QString text_;
    QFont font_;
    QColor leadingColor_;
    QColor trailingColor_;
    bool rightToLeft_ = false;
};

}  // namespace velvane
