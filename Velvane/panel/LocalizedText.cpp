#include "Velvane/panel/LocalizedText.h"

#include "core/LocKey.h"
#include "core/RawValue.h"

namespace velvane::LocalizedText {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString named(const Localizer& localizer, const QString& keyName, const QString& lang) {
    const auto key = fromRawValue<LocKey>(keyName.toStdString());
    if (!key) {
        return keyName;
    }
    return fromUtf8(localizer.string(*key, lang.toStdString()));
}

QString namedCount(const Localizer& localizer, const QString& keyName, int count,
                   const QString& lang) {
    const auto key = fromRawValue<LocKey>(keyName.toStdString());
    if (!key) {
        return keyName;
    }
    return QString::fromStdString(localizer.countText(*key, count, lang.toStdString()));
}

}  // namespace velvane::LocalizedText
