#pragma once

#include <array>
#include <string_view>

#include "core/RawValue.h"

namespace velvane {

// The accesses the onboarding wizard asks for, in the order it asks.
enum class PermissionKind { desktop, microphone, camera };

template <>
struct RawValues<PermissionKind> {
    static constexpr std::array<std::string_view, 3> texts = {"desktop", "microphone", "camera"};
};

}  // namespace velvane
