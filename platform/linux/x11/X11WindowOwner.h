#pragma once

#include <cstdint>

#include "platform/linux/xdg/ApplicationIdentity.h"

namespace velvane {

// The application and process a top-level window belongs to.
struct X11WindowOwner {
    ApplicationIdentity identity;
    std::int64_t processID = 0;

    bool operator==(const X11WindowOwner&) const = default;
};

}  // namespace velvane
