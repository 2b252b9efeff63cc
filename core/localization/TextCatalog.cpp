#include "core/localization/TextCatalog.h"

#include <algorithm>

#include "core/localization/TextTables.h"

namespace velvane {

const TextCatalog& TextCatalog::shared() {
    static const TextCatalog catalog;
    return catalog;
}

TextCatalog::TextCatalog()
    : tables_{makeTable(englishTexts()), makeTable(spanishTexts()), makeTable(chineseTexts()),
              makeTable(hindiTexts()),   makeTable(arabicTexts()),  makeTable(portugueseTexts()),
              makeTable(frenchTexts()),  makeTable(russianTexts())},
      pluralTables_{makePluralTable(englishPlurals()),    makePluralTable(spanishPlurals()),
                    makePluralTable(chinesePlurals()),    makePluralTable(hindiPlurals()),
                    makePluralTable(arabicPlurals()),     makePluralTable(portuguesePlurals()),
                    makePluralTable(frenchPlurals()),     makePluralTable(russianPlurals())} {}

TextCatalog::Table TextCatalog::makeTable(std::span<const TextEntry> entries) {
    Table table{};
    for (const TextEntry& entry : entries) {
        auto& slot = table.at(static_cast<std::size_t>(entry.key));
        if (!slot) {
            slot = entry.text;
        }
    }
    return table;
}

TextCatalog::PluralTable TextCatalog::makePluralTable(std::span<const PluralEntry> entries) {
    PluralTable table{};
    for (const PluralEntry& entry : entries) {
        auto& slot = table.at(static_cast<std::size_t>(entry.category))
                         .at(static_cast<std::size_t>(entry.key));
        if (!slot) {
            slot = entry.text;
        }
    }
    return table;
}

std::optional<std::size_t> TextCatalog::tableIndex(std::string_view lang) const {
    const auto found = std::find(languageCodes.begin(), languageCodes.end(), lang);
    if (found == languageCodes.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - languageCodes.begin());
}

const TextCatalog::Table* TextCatalog::table(std::string_view lang) const {
    const auto index = tableIndex(lang);
    return index ? &tables_.at(*index) : nullptr;
}

bool TextCatalog::hasTable(std::string_view lang) const {
    return table(lang) != nullptr;
}

std::optional<std::string_view> TextCatalog::text(LocKey key, std::string_view lang) const {
    const Table* found = table(lang);
    if (found == nullptr) {
        return std::nullopt;
    }
    return found->at(static_cast<std::size_t>(key));
}

std::optional<std::string_view> TextCatalog::pluralText(LocKey key, PluralCategory category,
                                                        std::string_view lang) const {
    const auto index = tableIndex(lang);
    if (!index) {
        return std::nullopt;
    }
    return pluralTables_.at(*index)
        .at(static_cast<std::size_t>(category))
        .at(static_cast<std::size_t>(key));
}

}  // namespace velvane
