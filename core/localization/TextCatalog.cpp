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
              makeTable(frenchTexts()),  makeTable(russianTexts())} {}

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

const TextCatalog::Table* TextCatalog::table(std::string_view lang) const {
    const auto found = std::find(languageCodes.begin(), languageCodes.end(), lang);
    if (found == languageCodes.end()) {
        return nullptr;
    }
    return &tables_.at(static_cast<std::size_t>(found - languageCodes.begin()));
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

}  // namespace velvane
