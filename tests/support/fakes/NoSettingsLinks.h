#pragma once

#include <string_view>

#include "platform/SettingsLinks.h"

namespace velvane::testing {

// Settings links that open nothing.
class NoSettingsLinks : public SettingsLinks {
  public:
    void open(std::string_view) override {}
};

}  // namespace velvane::testing
