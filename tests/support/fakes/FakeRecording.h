#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/AudioFormat.h"

namespace velvane::testing {

// What was written to one fake audio file.
struct FakeRecording {
    std::filesystem::path location = {};
    AudioFormat settings = {};
    std::size_t buffers = 0;
    std::size_t frames = 0;
    bool closed = false;
};

}  // namespace velvane::testing
