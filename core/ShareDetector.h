#pragma once

#include <set>
#include <string>

#include "core/DetectionConfidence.h"

namespace velvane {

// Decides how likely it is that the screen is being shared right now.
class ShareDetector {
  public:
    // `runningTriggers` holds the trigger applications that are running.
    DetectionConfidence evaluate(bool watcherActive,
                                 const std::set<std::string>& runningTriggers) const;
};

}  // namespace velvane
