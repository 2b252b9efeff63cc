#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/NotificationCenter.h"

namespace velvane::testing {

// Keeps every call in order ("setCategories", "add", "requestAuthorization") with what it was
// given, and plays the system's side: the test sends responses and answers the authorization
// requests when it chooses.
class RecordingNotificationCenter : public NotificationCenter {
  public:
    void setCategories(const std::vector<NotificationCategory>& categories) override;
    void add(const NotificationRequest& request) override;
    void setResponseHandler(ResponseHandler handler) override;
    void requestAuthorization(std::function<void(bool granted)> completion) override;

    const std::vector<std::string>& calls() const { return calls_; }
    // Every set of categories, in the order they were set.
    const std::vector<std::vector<NotificationCategory>>& categorySets() const {
        return categorySets_;
    }
    const std::vector<NotificationRequest>& requests() const { return requests_; }
    bool hasResponseHandler() const { return static_cast<bool>(responseHandler_); }
    // Forgets the notices posted so far.
    void clearRequests() { requests_.clear(); }

    // Hands the response to the handler, as the user's answer would be; nothing without one.
    void respond(const NotificationResponse& response) const;
    // Answers every authorization request made so far, oldest first.
    void answerAuthorizations(bool granted);

  private:
    std::vector<std::string> calls_;
    std::vector<std::vector<NotificationCategory>> categorySets_;
    std::vector<NotificationRequest> requests_;
    ResponseHandler responseHandler_;
    std::vector<std::function<void(bool)>> authorizations_;
};

}  // namespace velvane::testing
