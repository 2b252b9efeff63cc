#include "core/Localizer.h"

#include "core/localization/TextCatalog.h"

namespace velvane {

std::string Localizer::resolve(AppLanguage override, std::string_view system) {
    const std::string_view candidate =
        override == AppLanguage::system ? system : rawValue(override);
    if (TextCatalog::shared().hasTable(candidate)) {
        return std::string(candidate);
    }
    return "en";
}

std::string_view Localizer::string(LocKey key, std::string_view lang) const {
    const TextCatalog& catalog = TextCatalog::shared();
    if (auto text = catalog.text(key, lang)) {
        return *text;
    }
    if (auto english = catalog.text(key, "en")) {
        return *english;
    }
    return rawValue(key);
}

std::string_view Localizer::languageName(AppLanguage language, std::string_view lang) const {
    switch (language) {
        case AppLanguage::system:
            return string(LocKey::systemOption, lang);
        case AppLanguage::en:
            return "English";
        case AppLanguage::es:
            return "Español";
        case AppLanguage::zh:
            return "中文";
        case AppLanguage::hi:
            return "हिन्दी";
        case AppLanguage::ar:
            return "العربية";
        case AppLanguage::pt:
            return "Português";
        case AppLanguage::fr:
            return "Français";
        case AppLanguage::ru:
            return "Русский";
    }
    return rawValue(language);
}

}  // namespace velvane
