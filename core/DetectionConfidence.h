#pragma once

namespace velvane {

// How sure the system is that the screen is being shared. Never stored.
enum class DetectionConfidence { none, low, high };

}  // namespace velvane
