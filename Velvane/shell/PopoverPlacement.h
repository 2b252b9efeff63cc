#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace velvane::PopoverPlacement {

// Where a popover of `size` opens for a click at `anchor` on a screen: centred on the click,
// below it when the click is in the screen's upper half and above it otherwise, moved as little
// as needed to lie inside the screen's visible area (its top-left corner kept inside when the
// area is too small).
QRect frame(QPoint anchor, QSize size, QRect screenFrame, QRect visibleArea);

}  // namespace velvane::PopoverPlacement
