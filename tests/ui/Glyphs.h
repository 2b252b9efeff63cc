#pragma once

#include <QQuickItem>
#include <QtGlobal>
#include <vector>

namespace velvane::testing::Glyphs {

// Whether a font is installed for every script of the eight languages.
bool fontsForEveryScript();

// The glyphs the text item's font, with its fallbacks, draws for its text; a glyph index of 0
// is the font's "missing" box.
std::vector<quint32> of(QQuickItem* text);

}  // namespace velvane::testing::Glyphs
