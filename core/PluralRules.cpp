#include "core/PluralRules.h"

namespace velvane::PluralRules {

namespace {

using Count = std::uint64_t;

PluralCategory oneOnlyForOne(Count n) {
    return n == 1 ? PluralCategory::one : PluralCategory::other;
}

PluralCategory oneForZeroAndOne(Count n) {
    return n <= 1 ? PluralCategory::one : PluralCategory::other;
}

PluralCategory russian(Count n) {
    const Count lastDigit = n % 10;
    const Count lastTwo = n % 100;
    if (lastDigit == 1 && lastTwo != 11) {
        return PluralCategory::one;
    }
    if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        return PluralCategory::few;
    }
    return PluralCategory::many;
}

PluralCategory arabic(Count n) {
    const Count lastTwo = n % 100;
    if (n == 0) {
        return PluralCategory::zero;
    }
    if (n == 1) {
        return PluralCategory::one;
    }
    if (n == 2) {
        return PluralCategory::two;
    }
    if (lastTwo >= 3 && lastTwo <= 10) {
        return PluralCategory::few;
    }
    if (lastTwo >= 11) {
        return PluralCategory::many;
    }
    return PluralCategory::other;
}

}  // namespace

PluralCategory category(std::string_view lang, std::int64_t count) {
    const Count n = count < 0 ? Count(0) - static_cast<Count>(count) : static_cast<Count>(count);
    if (lang == "en" || lang == "es") {
        return oneOnlyForOne(n);
    }
    if (lang == "fr" || lang == "pt" || lang == "hi") {
        return oneForZeroAndOne(n);
    }
    if (lang == "ru") {
        return russian(n);
    }
    if (lang == "ar") {
        return arabic(n);
    }
    return PluralCategory::other;
}

}  // namespace velvane::PluralRules
