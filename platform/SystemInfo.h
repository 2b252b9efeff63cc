#pragma once

namespace velvane {

// Facts about the running system.
class SystemInfo {
  public:
    virtual ~SystemInfo() = default;

    // The level of the system that the compatibility check judges: 14 when the session offers
    // the window management that privacy mode needs, lower otherwise.
    virtual int systemMajorVersion() = 0;
};

}  // namespace velvane
