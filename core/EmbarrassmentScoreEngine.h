#pragma once

#include "core/RiskLevel.h"
#include "core/ScoreInput.h"
#include "core/ScoreResult.h"

namespace velvane {

// Sums up how much a screen share started now could embarrass the user, from 0 to 100.
class EmbarrassmentScoreEngine {
  public:
    ScoreResult evaluate(const ScoreInput& input) const;

    static RiskLevel risk(int sum);
};

}  // namespace velvane
