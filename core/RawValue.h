#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velvane {

// Enumerations whose cases carry text raw values specialise RawValues with the texts in case
// order; the cases themselves are numbered from 0 in that order.
template <typename Enum>
struct RawValues;

template <typename Enum>
constexpr std::size_t caseCount() {
    return RawValues<Enum>::texts.size();
}

// Every case in declaration order.
template <typename Enum>
constexpr std::array<Enum, caseCount<Enum>()> allCases() {
    std::array<Enum, caseCount<Enum>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i] = static_cast<Enum>(i);
    }
    return cases;
}

template <typename Enum>
constexpr std::string_view rawValue(Enum value) {
    return RawValues<Enum>::texts.at(static_cast<std::size_t>(value));
}

// The case whose raw value is `raw`, compared exactly; no case for any other text.
template <typename Enum>
constexpr std::optional<Enum> fromRawValue(std::string_view raw) {
    const auto& texts = RawValues<Enum>::texts;
    const auto found = std::find(texts.begin(), texts.end(), raw);
    if (found == texts.end()) {
        return std::nullopt;
    }
    return static_cast<Enum>(found - texts.begin());
}

}  // namespace velvane
