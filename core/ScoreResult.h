#pragma once

#include "core/RiskLevel.h"

namespace velvane {

struct ScoreResult {
    int score = 0;
    RiskLevel risk = RiskLevel::low;

    bool operator==(const ScoreResult&) const = default;
};

}  // namespace velvane
