#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/LoginItems.h"

namespace velvane::testing {

// A login-item service that records each request and answers with the error the test set.
class ScriptedLoginItems : public LoginItems {
  public:
    bool isEnabled() override { return enabled_; }
    std::optional<std::string> setEnabled(bool enabled) override {
        requests_.push_back(enabled);
        if (!error_) {
            enabled_ = enabled;
        }
        return error_;
    }

    void failWith(std::string error) { error_ = std::move(error); }
    const std::vector<bool>& requests() const { return requests_; }

  private:
    bool enabled_ = false;
    std::optional<std::string> error_;
    std::vector<bool> requests_;
};

}  // namespace velvane::testing
