#include "Velvane/panel/LocalizedContainment.h"

#include <QLocale>
#include <algorithm>

namespace velvane {

LocalizedContainment::LocalizedContainment(const QString& languageCode)
    : collator_(QLocale(languageCode)) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

// The collator compares whole texts, so every stretch of `text` is compared with `part`. Case
// folding may change a text's length ("ß" against "SS"), hence the range of lengths tried.
bool LocalizedContainment::contains(const QString& text, const QString& part) const {
    if (part.isEmpty()) {
        return true;
    }
    const qsizetype shortest = std::max<qsizetype>(1, part.size() / 2);
    const qsizetype longest = part.size() * 2;
    for (qsizetype start = 0; start < text.size(); ++start) {
        const qsizetype room = text.size() - start;
        for (qsizetype length = shortest; length <= std::min(longest, room); ++length) {
            if (collator_.compare(QStringView(text).mid(start, length), part) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace velvane
