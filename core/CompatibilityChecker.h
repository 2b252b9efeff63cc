#pragma once

#include "core/CompatibilityResult.h"
#include "core/CompatibilitySignals.h"

namespace velvane::CompatibilityChecker {

inline constexpr int minimumMajorVersion = 14;

CompatibilityResult evaluate(const CompatibilitySignals& signals);

}  // namespace velvane::CompatibilityChecker
