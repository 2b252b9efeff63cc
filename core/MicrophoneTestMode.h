#pragma once

#include <array>
#include <string_view>

#include "core/RawValue.h"

namespace velvane {

// The kind of microphone test the user picks.
enum class MicrophoneTestMode { threeSecondPlayback, liveMonitor };

template <>
struct RawValues<MicrophoneTestMode> {
    static constexpr std::array<std::string_view, 2> texts = {"threeSecondPlayback", "liveMonitor"};
};

}  // namespace velvane
