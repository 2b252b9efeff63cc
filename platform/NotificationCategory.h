#pragma once

#include <string>
#include <vector>

#include "platform/NotificationAction.h"

namespace velvane {

// A kind of notice and the actions every notice of that kind carries, in order.
struct NotificationCategory {
    std::string identifier = {};
    std::vector<NotificationAction> actions = {};

    bool operator==(const NotificationCategory&) const = default;
};

}  // namespace velvane
