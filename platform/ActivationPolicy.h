#pragma once

namespace velvane {

// How an application presents itself: regular ones have ordinary windows (the taskbar shows
// them), accessory ones only auxiliary windows, prohibited ones none at all.
enum class ActivationPolicy { regular, accessory, prohibited };

}  // namespace velvane
