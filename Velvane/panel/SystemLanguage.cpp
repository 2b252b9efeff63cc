#include "Velvane/panel/SystemLanguage.h"

#include <QLocale>

namespace velvane::SystemLanguage {

std::string code() {
    const QLocale locale;
    const bool hasLanguage =
        locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
    return hasLanguage ? QLocale::languageToCode(locale.language()).toStdString() : "en";
}

}  // namespace velvane::SystemLanguage
