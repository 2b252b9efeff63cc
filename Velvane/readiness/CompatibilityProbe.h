#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Velvane/readiness/CompatibilitySources.h"
#include "core/CompatibilityResult.h"

namespace velvane::CompatibilityProbe {

// The video-call applications looked for, by identifier, with the name shown for each.
const std::vector<std::pair<std::string, std::string>>& videoAppBundleIDs();

// Looks at the system once and judges it.
CompatibilityResult run(const CompatibilitySources& sources);

}  // namespace velvane::CompatibilityProbe
