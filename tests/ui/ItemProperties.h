#pragma once

#include <QColor>
#include <QQuickItem>
#include <QString>

#include "tests/ui/UiPrinters.h"

namespace velvane::testing {

// The text a view's text or label item shows.
inline QString textOf(const QQuickItem* item) {
    return item->property("text").toString();
}

// The colour a view's label or symbol is drawn in.
inline QColor tintOf(const QQuickItem* label) {
    return eightBit(label->property("tint").value<QColor>());
}

}  // namespace velvane::testing
