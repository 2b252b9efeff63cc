#include "Velvane/shell/PopoverPlacement.h"

#include <algorithm>

namespace velvane::PopoverPlacement {

namespace {

int keptInside(int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

QRect frame(QPoint anchor, QSize size, QRect screenFrame, QRect visibleArea) {
    const bool upperHalf = anchor.y() < screenFrame.top() + screenFrame.height() / 2;
    const int left = anchor.x() - size.width() / 2;
    const int top = upperHalf ? anchor.y() : anchor.y() - size.height();
    return QRect(QPoint(keptInside(left, size.width(), visibleArea.left(), visibleArea.width()),
                        keptInside(top, size.height(), visibleArea.top(), visibleArea.height())),
                 size);
}

QPoint cornerNearestPanel(QRect screenFrame, QRect visibleArea, bool rightToLeft) {
    const int top = visibleArea.top() - screenFrame.top();
    const int bottom = screenFrame.bottom() - visibleArea.bottom();
    const int left = visibleArea.left() - screenFrame.left();
    const int right = screenFrame.right() - visibleArea.right();
    const int panelEnd = rightToLeft ? visibleArea.left() : visibleArea.right();
    if (top >= std::max({bottom, left, right})) {
        return {panelEnd, visibleArea.top()};
    }
    if (bottom >= std::max(left, right)) {
        return {panelEnd, visibleArea.bottom()};
    }
    return {left >= right ? visibleArea.left() : visibleArea.right(), visibleArea.bottom()};
}

}  // namespace velvane::PopoverPlacement
