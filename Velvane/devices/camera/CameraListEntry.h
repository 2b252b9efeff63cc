#pragma once

#include <string>

namespace velvane {

// A camera as the camera switchers offer it: its unique identifier and its localized name.
struct CameraListEntry {
    std::string id = {};
    std::string name = {};

    bool operator==(const CameraListEntry&) const = default;
};

}  // namespace velvane
