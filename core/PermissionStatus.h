#pragma once

namespace velvane {

enum class PermissionStatus { notRequested, granted, denied };

}  // namespace velvane
