#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/LocKey.h"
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

  private:
    using Table = std::array<std::optional<std::string_view>, caseCount<LocKey>()>;

    TextCatalog();
    static Table makeTable(std::span<const TextEntry> entries);
    const Table* table(std::string_view lang) const;

    std::array<Table, languageCodes.size()> tables_;
};

}  // namespace velvane
