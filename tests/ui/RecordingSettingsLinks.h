#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsLinks.h"

namespace velvane::testing {

// Settings links that open nothing and remember each address asked for.
class RecordingSettingsLinks : public SettingsLinks {
  public:
    void open(std::string_view address) override { opened_.emplace_back(address); }

    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace velvane::testing
