#pragma once

#include <string>

namespace velvane {

// A button on a notice: what the response names, and the text the user sees.
struct NotificationAction {
    std::string identifier = {};
    std::string title = {};

    bool operator==(const NotificationAction&) const = default;
};

}  // namespace velvane
