#pragma once

#include "platform/SystemInfo.h"
#include "platform/linux/wayland/CompositorWindows.h"

namespace velvane {

// The level of a Wayland session: 14 while its compositor backend offers the window management
// privacy mode needs, 13 otherwise.
class CompositorSystemInfo : public SystemInfo {
  public:
    explicit CompositorSystemInfo(CompositorWindows& windows) : windows_(windows) {}

    int systemMajorVersion() override { return windows_.available() ? 14 : 13; }

  private:
    CompositorWindows& windows_;
};

}  // namespace velvane
