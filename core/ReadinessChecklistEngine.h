#pragma once

#include "core/ReadinessInput.h"
#include "core/ReadinessState.h"

namespace velvane {

// Turns one set of observations into the five readiness rows, their issues and the score.
class ReadinessChecklistEngine {
  public:
    ReadinessState build(const ReadinessInput& input) const;
};

}  // namespace velvane
