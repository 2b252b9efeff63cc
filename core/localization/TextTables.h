#pragma once

#include <span>

#include "core/localization/PluralEntry.h"
#include "core/localization/TextEntry.h"

namespace velvane {

// The built-in text tables, one per language code. Each lists every key once, in the order of
// the keys.
std::span<const TextEntry> englishTexts();
std::span<const TextEntry> spanishTexts();
std::span<const TextEntry> chineseTexts();
std::span<const TextEntry> hindiTexts();
std::span<const TextEntry> arabicTexts();
std::span<const TextEntry> portugueseTexts();
std::span<const TextEntry> frenchTexts();
std::span<const TextEntry> russianTexts();

// The phrases of the keys that take a count, for the plural categories whose wording differs from
// the key's text in the table above, which is the phrase of the category `other`.
std::span<const PluralEntry> englishPlurals();
std::span<const PluralEntry> spanishPlurals();
std::span<const PluralEntry> chinesePlurals();
std::span<const PluralEntry> hindiPlurals();
std::span<const PluralEntry> arabicPlurals();
std::span<const PluralEntry> portuguesePlurals();
std::span<const PluralEntry> frenchPlurals();
std::span<const PluralEntry> russianPlurals();

}  // namespace velvane
