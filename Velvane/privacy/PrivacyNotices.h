#pragma once

#include <string>

namespace velvane {

// Where the user notices that privacy actions raise are posted.
class PrivacyNotices {
  public:
    virtual ~PrivacyNotices() = default;

    // A detected share turned privacy mode on, with Undo.
    virtual void notifyActivated() = 0;
    // The same while the windows are out of reach: it says that it could not hide them.
    virtual void notifyActivatedUnreached() = 0;
    // Privacy mode that an earlier run left on could not be taken over and is off now.
    virtual void notifyPrivacyModeLost() = 0;
    // Screen sharing may start, or notifications may still appear: the shortcut reminder.
    virtual void notifyPrompt() = 0;
    // A private application came back and was hidden again.
    virtual void notifyRehidden(const std::string& appName, const std::string& bundleID) = 0;
};

}  // namespace velvane
