#include "tests/support/fakes/RecordingNotificationCenter.h"

#include <utility>

namespace velvane::testing {

void RecordingNotificationCenter::setCategories(
    const std::vector<NotificationCategory>& categories) {
    calls_.push_back("setCategories");
    categorySets_.push_back(categories);
}

void RecordingNotificationCenter::add(const NotificationRequest& request) {
    calls_.push_back("add");
    requests_.push_back(request);
}

void RecordingNotificationCenter::setResponseHandler(ResponseHandler handler) {
    responseHandler_ = std::move(handler);
}

void RecordingNotificationCenter::requestAuthorization(
    std::function<void(bool granted)> completion) {
    calls_.push_back("requestAuthorization");
    authorizations_.push_back(std::move(completion));
}

void RecordingNotificationCenter::respond(const NotificationResponse& response) const {
    if (responseHandler_) {
        responseHandler_(response);
    }
}

void RecordingNotificationCenter::answerAuthorizations(bool granted) {
    for (auto& completion : std::exchange(authorizations_, {})) {
        if (completion) {
            completion(granted);
        }
    }
}

}  // namespace velvane::testing
