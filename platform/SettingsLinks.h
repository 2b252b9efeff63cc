#pragma once

#include <string_view>

namespace velvane {

// Opens a place in the system's settings by its address. An address the running desktop has no
// counterpart for opens nothing; nothing is reported either way.
class SettingsLinks {
  public:
    virtual ~SettingsLinks() = default;

    virtual void open(std::string_view address) = 0;
};

}  // namespace velvane
