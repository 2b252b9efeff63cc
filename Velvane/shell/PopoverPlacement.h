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

// Where to anchor a popover when the pointer's position is unknown: the corner of the visible
// area at the end of the panel, where trays sit (the right end, the left one in a right-to-left
// layout, the bottom of a side panel). The panel is on the edge where the screen reserves the
// most rows or columns, the top where it reserves none.
QPoint cornerNearestPanel(QRect screenFrame, QRect visibleArea, bool rightToLeft);

}  // namespace velvane::PopoverPlacement
