#pragma once

namespace velvane {

// The four steps of the Embarrassment Score.
enum class RiskLevel { low, medium, high, veryHigh };

}  // namespace velvane
