#include "tests/ui/Glyphs.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>

namespace velvane::testing::Glyphs {

bool fontsForEveryScript() {
    for (const auto system :
         {QFontDatabase::Latin, QFontDatabase::Cyrillic, QFontDatabase::Devanagari,
          QFontDatabase::Arabic, QFontDatabase::SimplifiedChinese}) {
        if (QFontDatabase::families(system).isEmpty()) {
            return false;
        }
    }
    return true;
}

std::vector<quint32> of(QQuickItem* text) {
    QTextLayout layout(text->property("text").toString(), text->property("font").value<QFont>());
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    std::vector<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            glyphs.push_back(glyph);
        }
    }
    return glyphs;
}

}  // namespace velvane::testing::Glyphs
