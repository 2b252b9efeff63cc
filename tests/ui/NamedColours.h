#pragma once

#include <QColor>

namespace velvane::testing {

// The colours the views name, in the light appearance.
inline const QColor kGreen{"#28cd41"};
inline const QColor kOrange{"#ff9500"};
inline const QColor kRed{"#ff3b30"};
inline const QColor kYellow{"#ffcc00"};
inline const QColor kGray{"#8e8e93"};
// The secondary text colour: black at one half.
inline const QColor kSecondary{0, 0, 0, 128};

}  // namespace velvane::testing
