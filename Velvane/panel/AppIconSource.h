#pragma once

#include <QString>
#include <functional>
#include <string>

namespace velvane {

// The address of an application's icon for the views; empty when it has none.
using AppIconSource = std::function<QString(const std::string& bundleID)>;

}  // namespace velvane
