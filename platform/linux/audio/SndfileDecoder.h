#pragma once

#include <filesystem>
#include <variant>

#include "platform/AudioError.h"
#include "platform/linux/audio/DecodedAudio.h"

namespace velvane::SndfileDecoder {

// Reads every frame of an audio file in a format libsndfile knows (the Core Audio Format among
// them). A missing or unreadable file, or one of no channels or no sample rate, is an error.
std::variant<DecodedAudio, AudioError> read(const std::filesystem::path& location);

}  // namespace velvane::SndfileDecoder
