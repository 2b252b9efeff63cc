#pragma once

#include <span>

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

}  // namespace velvane
