#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/AppInstance.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11WindowInfo.h"
#include "platform/linux/xdg/ApplicationIdResolver.h"
#include "platform/linux/xdg/DesktopEntryIndex.h"

namespace velvane {

// The running application instances: the managed top-level windows (_NET_CLIENT_LIST) grouped
// by application ID and process, in the order of each group's first window.
class X11ApplicationList {
  public:
    X11ApplicationList(const X11Connection& connection, DesktopEntryIndex& index,
                       std::int64_t ownProcessID);

    std::vector<AppInstance> instances() const;
    void preferApplications(const std::vector<std::string>& bundleIDs) {
        preferred_ = {bundleIDs.begin(), bundleIDs.end()};
    }

  private:
    const X11Connection& connection_;
    DesktopEntryIndex& index_;
    std::int64_t ownProcessID_;
    std::set<std::string> preferred_;
};

}  // namespace velvane
