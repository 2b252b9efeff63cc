#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/NotificationRequest.h"
#include "platform/NotificationResponse.h"

namespace velvane {

// The notices a notification server shows for Velvane, by the server's id: which request each
// one shows, and which request identifier the server knows under which id.
class PostedNotifications {
  public:
    // The id of the shown notice with this request identifier; 0 when there is none.
    std::uint32_t idOf(const std::string& identifier) const;
    void record(std::uint32_t id, const NotificationRequest& request);

    // The response to an action picked on the notice; none for a notice Velvane did not post.
    std::optional<NotificationResponse> actionInvoked(std::uint32_t id, const std::string& action);
    // Forgets the notice. Its dismissal, unless an action was picked on it before.
    std::optional<NotificationResponse> closed(std::uint32_t id);
    // Forgets every notice, as when another server takes over: ids are the old server's.
    void clear();

  private:
    struct Shown {
        NotificationRequest request;
        bool answered = false;
    };

    std::map<std::uint32_t, Shown> shown_;
    std::map<std::string, std::uint32_t> idByIdentifier_;
};

}  // namespace velvane
