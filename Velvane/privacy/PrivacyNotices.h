#pragma once

#include <string>

namespace velvane {

// Where the user notices that privacy actions raise are posted.
class PrivacyNotices {
  public:
    virtual ~PrivacyNotices() = default;

    // Screen sharing may start, or notifications may still appear: the shortcut reminder.
    virtual void notifyPrompt() = 0;
    // A private application came back and was hidden again.
    virtual void notifyRehidden(const std::string& appName, const std::string& bundleID) = 0;
};

}  // namespace velvane
