#include "platform/linux/dbus/PostedNotifications.h"

namespace velvane {

std::uint32_t PostedNotifications::idOf(const std::string& identifier) const {
    const auto found = idByIdentifier_.find(identifier);
    return found == idByIdentifier_.end() ? 0 : found->second;
}

void PostedNotifications::record(std::uint32_t id, const NotificationRequest& request) {
    // A server that showed a new notice instead of replacing still shows the old one, whose
    // responses keep coming under its own id.
    shown_[id] = Shown{request};
    idByIdentifier_[request.identifier] = id;
}

std::optional<NotificationResponse> PostedNotifications::actionInvoked(std::uint32_t id,
                                                                       const std::string& action) {
    const auto found = shown_.find(id);
    if (found == shown_.end()) {
        return std::nullopt;
    }
    found->second.answered = true;
    return NotificationResponse{.actionIdentifier = action, .request = found->second.request};
}

std::optional<NotificationResponse> PostedNotifications::closed(std::uint32_t id) {
    const auto found = shown_.find(id);
    if (found == shown_.end()) {
        return std::nullopt;
    }
    const Shown shown = found->second;
    shown_.erase(found);
    if (idOf(shown.request.identifier) == id) {
        idByIdentifier_.erase(shown.request.identifier);
    }
    if (shown.answered) {
        return std::nullopt;
    }
    return NotificationResponse{.actionIdentifier = NotificationResponse::dismissActionIdentifier,
                                .request = shown.request};
}

void PostedNotifications::clear() {
    shown_.clear();
    idByIdentifier_.clear();
}

}  // namespace velvane
