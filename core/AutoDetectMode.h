#pragma once

#include <array>
#include <string_view>

#include "core/RawValue.h"

namespace velvane {

// What happens when screen sharing is detected.
enum class AutoDetectMode { activateAndNotify, promptOnly };

template <>
struct RawValues<AutoDetectMode> {
    static constexpr std::array<std::string_view, 2> texts = {"activateAndNotify", "promptOnly"};
};

}  // namespace velvane
