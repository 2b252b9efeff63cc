#pragma once

#include <string>

#include "platform/AudioFormat.h"

namespace velvane {

// A source of the sound server as the engine sees it. The monitor of an output is a source
// too, which a server without a microphone names as its default; it is no microphone.
struct PulseSource {
    std::string name = {};
    AudioFormat format = {};
    bool monitor = false;

    bool operator==(const PulseSource&) const = default;
};

}  // namespace velvane
