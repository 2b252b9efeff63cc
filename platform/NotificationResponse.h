#pragma once

#include <string>

#include "platform/NotificationRequest.h"

namespace velvane {

// What the user did with a notice: picked one of its category's actions, clicked the notice
// itself, or closed it without an action.
struct NotificationResponse {
    // The action identifier of a click on the notice itself.
    static constexpr const char* defaultActionIdentifier = "default";
    // The action identifier of a notice that was closed without an action: dismissed by the
    // user, expired or taken away.
    static constexpr const char* dismissActionIdentifier = "dismiss";

    std::string actionIdentifier = {};
    // The request as it was posted.
    NotificationRequest request = {};

    bool operator==(const NotificationResponse&) const = default;
};

}  // namespace velvane
