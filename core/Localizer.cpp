#include "core/Localizer.h"

#include <optional>

#include "core/PluralRules.h"
#include "core/localization/TextCatalog.h"

namespace velvane {

namespace {

constexpr std::string_view placeholder = "%@";
constexpr std::string_view rightToLeftMark = "\u200F";
constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";

std::string asPhrase(std::string_view text) {
    if (text.find(placeholder) != std::string_view::npos) {
        return std::string(text);
    }
    return std::string(placeholder) + " " + std::string(text);
}

std::optional<std::string> phraseIn(LocKey key, std::int64_t count, std::string_view lang) {
    const TextCatalog& catalog = TextCatalog::shared();
    if (auto plural = catalog.pluralText(key, PluralRules::category(lang, count), lang)) {
        return std::string(*plural);
    }
    if (auto text = catalog.text(key, lang)) {
        return asPhrase(*text);
    }
    return std::nullopt;
}

// `phrase` with `inserted` in place of its first "%@", isolated in a right-to-left language.
std::string compose(std::string phrase, std::string_view inserted, std::string_view lang) {
    const auto at = phrase.find(placeholder);
    if (at == std::string::npos) {
        return phrase;
    }
    if (!Localizer::isRightToLeft(lang)) {
        return phrase.replace(at, placeholder.size(), inserted);
    }
    std::string isolated = std::string(firstStrongIsolate) + std::string(inserted) +
                           std::string(popDirectionalIsolate);
    phrase.replace(at, placeholder.size(), isolated);
    return at == 0 ? std::string(rightToLeftMark) + phrase : phrase;
}

}  // namespace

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

std::string Localizer::countText(LocKey key, std::int64_t count, std::string_view lang) const {
    const std::string_view tableLang = TextCatalog::shared().hasTable(lang) ? lang : "en";
    auto phrase = phraseIn(key, count, tableLang);
    if (!phrase) {
        phrase = phraseIn(key, count, "en");
    }
    return compose(phrase.value_or(asPhrase(rawValue(key))), std::to_string(count), tableLang);
}

std::string Localizer::nameText(LocKey key, std::string_view name, std::string_view lang) const {
    const std::string_view tableLang = TextCatalog::shared().hasTable(lang) ? lang : "en";
    return compose(asPhrase(string(key, tableLang)), name, tableLang);
}

bool Localizer::isRightToLeft(std::string_view lang) {
    return lang == "ar";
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
