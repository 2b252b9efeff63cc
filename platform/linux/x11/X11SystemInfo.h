#pragma once

#include "platform/SystemInfo.h"

namespace velvane {

// The system level on an X display (XWayland included): 14 when an EWMH window manager runs,
// which privacy mode needs to hide and show windows, 13 otherwise.
class X11SystemInfo : public SystemInfo {
  public:
    static constexpr int withWindowManagement = 14;
    static constexpr int withoutWindowManagement = 13;

    int systemMajorVersion() override;
};

}  // namespace velvane
