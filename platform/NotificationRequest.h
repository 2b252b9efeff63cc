#pragma once

#include <map>
#include <string>

namespace velvane {

// One notice to show at once. A request with the identifier of a notice still shown replaces
// that notice.
struct NotificationRequest {
    using UserInfo = std::map<std::string, std::string>;

    std::string identifier = {};
    std::string title = {};
    std::string body = {};
    // The identifier of a registered category whose actions the notice carries; empty for none.
    std::string categoryIdentifier = {};
    // Kept with the notice and handed back with the response to it.
    UserInfo userInfo = {};

    bool operator==(const NotificationRequest&) const = default;
};

}  // namespace velvane
