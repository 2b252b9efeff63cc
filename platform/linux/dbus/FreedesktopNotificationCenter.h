#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/NotificationCenter.h"
#include "platform/linux/dbus/NotificationServerCapabilities.h"
#include "platform/linux/dbus/PostedNotifications.h"

namespace velvane {

class NotificationServer;

// The notification centre over the desktop's org.freedesktop.Notifications server. Categories
// are kept here; a notice in a category is sent with its actions and the default action, or
// without actions when the server shows none. A request whose identifier the server still
// shows replaces that notice. Nothing waits for the server: a missing, failing or silent
// server costs at most a call given up after the time limit, and when another server takes
// the name, what the old one showed is forgotten.
class FreedesktopNotificationCenter : public NotificationCenter {
  public:
    static constexpr std::chrono::milliseconds defaultCallTimeLimit{5000};

    // On the session bus connection that the rest of Velvane uses.
    FreedesktopNotificationCenter();
    // On a connection of its own to the bus at this address.
    FreedesktopNotificationCenter(const std::string& busAddress,
                                  std::chrono::milliseconds callTimeLimit);
    FreedesktopNotificationCenter(const FreedesktopNotificationCenter&) = delete;
    FreedesktopNotificationCenter& operator=(const FreedesktopNotificationCenter&) = delete;
    ~FreedesktopNotificationCenter() override;

    // Whether the bus was reached; without it no notice is ever shown.
    bool connected() const;

    void setCategories(const std::vector<NotificationCategory>& categories) override;
    void add(const NotificationRequest& request) override;
    void setResponseHandler(ResponseHandler handler) override;
    // Always granted: the desktop asks no permission of its own.
    void requestAuthorization(std::function<void(bool granted)> completion) override;

  private:
    // A request with the actions its category had when it was added.
    struct Waiting {
        NotificationRequest request;
        std::vector<NotificationAction> actions;
    };

    explicit FreedesktopNotificationCenter(std::unique_ptr<NotificationServer> server);

    void sendWaiting();
    void askCapabilities();
    void sendWaitingTo(const NotificationServerCapabilities& capabilities);
    void send(const Waiting& waiting, const NotificationServerCapabilities& server);
    std::vector<NotificationAction> actionsOf(const std::string& category) const;
    bool isCurrentServer(const std::string& server) const;
    void forgetServer(const std::string& owner);
    void deliver(const std::optional<NotificationResponse>& response) const;

    std::unique_ptr<NotificationServer> server_;
    std::vector<NotificationCategory> categories_;
    ResponseHandler responseHandler_;
    PostedNotifications posted_;
    // Asked once per server, before its first notice.
    std::optional<NotificationServerCapabilities> capabilities_;
    bool askingCapabilities_ = false;
    // In the order they were added, one per identifier: a request waits while the server is
    // asked for its capabilities or while a notice with its identifier is on its way, so that
    // it can replace that notice.
    std::vector<Waiting> waiting_;
    std::set<std::string> sending_;
    // The unique name of the server that owns the name now, once a change of owner has been
    // seen, so that late answers of an old server are dropped.
    std::optional<std::string> serverOwner_;
};

}  // namespace velvane
