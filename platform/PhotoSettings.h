#pragma once

#include <optional>

#include "platform/PhotoCodec.h"

namespace velvane {

// How one photo is taken: in the given codec, or with the output's default settings.
struct PhotoSettings {
    std::optional<PhotoCodec> codec = std::nullopt;

    bool operator==(const PhotoSettings&) const = default;
};

}  // namespace velvane
