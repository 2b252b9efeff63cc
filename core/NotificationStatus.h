#pragma once

namespace velvane {

// What is known about notifications appearing during a call. `protected_` carries an underscore
// because `protected` is a C++ keyword.
enum class NotificationStatus { protected_, mayAppear, unknown };

}  // namespace velvane
