#pragma once

#include <string>

namespace velvane {

// A camera as the system lists it.
struct CaptureDevice {
    // Stays the same for a device while it is connected and from one run to the next.
    std::string uniqueID = {};
    std::string localizedName = {};

    bool operator==(const CaptureDevice&) const = default;
};

}  // namespace velvane
