#pragma once

#include <functional>
#include <vector>

#include "platform/NotificationCategory.h"
#include "platform/NotificationRequest.h"
#include "platform/NotificationResponse.h"

namespace velvane {

// The desktop's user notices: categories of actions, requests that show a notice, and the
// user's responses to them. Called on the GUI thread; nothing here waits for the system, and
// failures are not reported.
class NotificationCenter {
  public:
    using ResponseHandler = std::function<void(const NotificationResponse&)>;

    virtual ~NotificationCenter() = default;

    // Replaces every registered category; requests posted afterwards carry the new actions.
    virtual void setCategories(const std::vector<NotificationCategory>& categories) = 0;
    // Shows the notice at once, or replaces the shown notice with the same identifier.
    virtual void add(const NotificationRequest& request) = 0;
    // Receives every later response on the GUI thread, in place of the handler set before.
    virtual void setResponseHandler(ResponseHandler handler) = 0;
    // Asks the user for permission to show notices. `completion` runs once with the answer on
    // the GUI thread, never before this call has returned.
    virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;
};

}  // namespace velvane
