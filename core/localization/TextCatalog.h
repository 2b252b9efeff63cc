#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/LocKey.h"
#include "core/PluralCategory.h"
#include "core/localization/PluralEntry.h"
#include "core/localization/TextEntry.h"

namespace velvane {

// The eight text tables indexed by language code and key.
class TextCatalog {
  public:
    static constexpr std::array<std::string_view, 8> languageCodes = {"en", "es", "zh", "hi",
                                                                      "ar", "pt", "fr", "ru"};

    static const TextCatalog& shared();

    bool hasTable(std::string_view lang) const;

    // The text of `key` in the table of `lang`; none when there is no such table or it lacks
    // the key.
    std::optional<std::string_view> text(LocKey key, std::string_view lang) const;

    // The phrase of `key` for counts of `category` in the table of `lang`; none when the table
    // words that category as the key's text.
    std::optional<std::string_view> pluralText(LocKey key, PluralCategory category,
                                               std::string_view lang) const;

  private:
    using Table = std::array<std::optional<std::string_view>, caseCount<LocKey>()>;

    using PluralTable = std::array<Table, caseCount<PluralCategory>()>;

    TextCatalog();
    static Table makeTable(std::span<const TextEntry> entries);
    static PluralTable makePluralTable(std::span<const PluralEntry> entries);
    std::optional<std::size_t> tableIndex(std::string_view lang) const;
    const Table* table(std::string_view lang) const;

    std::array<Table, languageCodes.size()> tables_;
    std::array<PluralTable, languageCodes.size()> pluralTables_;
};

}  // namespace velvane
