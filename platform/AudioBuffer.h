#pragma once

#include <cstdint>
#include <span>

namespace velvane {

// One buffer of 32-bit float samples, not interleaved: one pointer per channel, each to
// `frameLength` samples. A view into memory that stays valid only during the call that hands
// the buffer over. A buffer without float data has no channel pointers.
struct AudioBuffer {
    std::span<const float* const> channels = {};
    std::uint32_t frameLength = 0;
};

}  // namespace velvane
