#pragma once

#include <optional>
#include <string>

namespace velvane {

// Whether the application starts when the user logs in.
class LoginItems {
  public:
    virtual ~LoginItems() = default;

    virtual bool isEnabled() = 0;
    // None on success; otherwise a short description of what went wrong, in English, for the
    // log.
    virtual std::optional<std::string> setEnabled(bool enabled) = 0;
};

}  // namespace velvane
