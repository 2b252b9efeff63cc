#pragma once

namespace velvane {

// The status of one readiness row. No order of severity is defined.
enum class ReadinessStatus { ok, warning, danger, unknown };

}  // namespace velvane
