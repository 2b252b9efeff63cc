#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <optional>

namespace velvane::TrayIconShade {

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21 (black
// and white).
double contrastRatio(const QColor& first, const QColor& second);

// Black or white, whichever contrasts more with the background: at least 4.5 to 1 on any.
QColor shadeAgainst(const QColor& background);

// The picture drawn at `size` as a tray draws an icon, centred in a transparent square.
QImage drawn(const QIcon& picture, QSize size);

// The mean colour of `onScreen` where `picture` leaves every pixel transparent, which is the
// tray's own; none when the two differ in size or the picture covers all of it.
std::optional<QColor> backgroundBehind(const QImage& onScreen, const QImage& picture);

// The picture's shape in one colour.
QIcon inColour(const QIcon& picture, const QColor& colour, QSize size);

}  // namespace velvane::TrayIconShade
