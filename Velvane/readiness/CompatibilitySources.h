#pragma once

#include <functional>

#include "platform/SystemInfo.h"
#include "platform/Workspace.h"

namespace velvane {

// Where the compatibility probe takes its facts from.
struct CompatibilitySources {
    SystemInfo& system;
    Workspace& workspace;
    // Whether the camera discovery, and the microphone discovery, find at least one device.
    std::function<bool()> hasCamera;
    std::function<bool()> hasMicrophone;
};

}  // namespace velvane
