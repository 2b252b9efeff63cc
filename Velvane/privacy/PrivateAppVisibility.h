#pragma once

namespace velvane {

enum class PrivateAppVisibility { visible, hidden, notRunning };

}  // namespace velvane
