#pragma once

#include <QColor>
#include <QString>
#include <ostream>

// Readable values in the tests' failure messages.
inline void PrintTo(const QColor& colour, std::ostream* os) {
    *os << colour.name(QColor::HexArgb).toStdString();
}

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace velvane::testing {

// A colour as eight bits a channel, the precision the views work in.
inline QColor eightBit(const QColor& colour) {
    return QColor::fromRgba(colour.rgba());
}

// Parameterised cases print as their names.
template <typename Case>
void printCase(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace velvane::testing
