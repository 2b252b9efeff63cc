#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/AppInstance.h"

namespace velvane::ApplicationVisibility {

// Whether the application with this identifier is hidden among the listed instances: only when
// every window of every one of its instances is minimized, since one application may run as
// several processes. None when no instance of it is listed.
std::optional<bool> isHidden(const std::vector<AppInstance>& running, const std::string& bundleID);

}  // namespace velvane::ApplicationVisibility
