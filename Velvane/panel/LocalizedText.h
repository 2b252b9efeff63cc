#pragma once

#include <QString>
#include <string_view>

#include "core/Localizer.h"

namespace velvane::LocalizedText {

QString fromUtf8(std::string_view text);

// The text of the localization key named `keyName` in `lang`; an unknown name is shown as it is.
QString named(const Localizer& localizer, const QString& keyName, const QString& lang);

// The text of the key named `keyName`, a key that takes a count, for `count` in `lang`; an
// unknown name is shown as it is.
QString namedCount(const Localizer& localizer, const QString& keyName, int count,
                   const QString& lang);

}  // namespace velvane::LocalizedText
