#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/CaptureDevices.h"
#include "tests/support/fakes/FakeCaptureSession.h"
#include "tests/support/fakes/FakePhotoOutput.h"

namespace velvane::testing {

// Cameras the test attaches and detaches, with an access state it chooses and access requests
// it answers. It makes one FakeCaptureSession and one FakePhotoOutput, kept for inspection.
class FakeCaptureDevices : public CaptureDevices {
  public:
    CameraAuthorizationStatus authorizationStatus() override { return status_; }
    void requestAccess(std::function<void(bool granted)> completion) override;
    // At once, unless the test holds the listing back.
    void whenListed(std::function<void()> listed) override;
    std::vector<CaptureDevice> discoverDevices() override { return devices_; }
    std::optional<CaptureDevice> defaultDevice() override;
    std::shared_ptr<CaptureDeviceInput> makeDeviceInput(const CaptureDevice& device) override;
    std::shared_ptr<CaptureSession> makeSession() override;
    std::shared_ptr<PhotoOutput> makePhotoOutput() override;

    void setAuthorizationStatus(CameraAuthorizationStatus status) { status_ = status; }
    // Calls the oldest pending access request's completion, as the system does from its own
    // thread once the user has answered.
    void answerAccessRequest(bool granted);
    std::size_t pendingRequestCount() const { return requests_.size(); }

    // From now on the cameras are listed only when the test finishes the listing, as a system
    // does that lists them on first use, away from the GUI thread.
    void holdListing() { listingHeld_ = true; }
    // Calls every pending whenListed, in order.
    void finishListing();

    void attach(CaptureDevice device) { devices_.push_back(std::move(device)); }
    void detachAll() { devices_.clear(); }
    void setDefaultDeviceID(std::optional<std::string> id) { defaultID_ = std::move(id); }
    // The device cannot be opened from now on.
    void breakDevice(const std::string& id) { broken_.insert(id); }

    FakeCaptureSession& session() { return *session_; }
    FakePhotoOutput& photoOutput() { return *photoOutput_; }

  private:
    CameraAuthorizationStatus status_ = CameraAuthorizationStatus::authorized;
    std::vector<std::function<void(bool)>> requests_;
    bool listingHeld_ = false;
    std::vector<std::function<void()>> waitingForListing_;
    std::vector<CaptureDevice> devices_;
    std::optional<std::string> defaultID_;
    std::set<std::string> broken_;
    std::shared_ptr<FakeCaptureSession> session_ = std::make_shared<FakeCaptureSession>();
    std::shared_ptr<FakePhotoOutput> photoOutput_ = std::make_shared<FakePhotoOutput>();
};

inline void FakeCaptureDevices::requestAccess(std::function<void(bool granted)> completion) {
    requests_.push_back(std::move(completion));
}

inline void FakeCaptureDevices::answerAccessRequest(bool granted) {
    if (requests_.empty()) {
        return;
    }
    std::function<void(bool)> completion = std::move(requests_.front());
    requests_.erase(requests_.begin());
    completion(granted);
}

inline void FakeCaptureDevices::whenListed(std::function<void()> listed) {
    if (listingHeld_) {
        waitingForListing_.push_back(std::move(listed));
    } else {
        listed();
    }
}

inline void FakeCaptureDevices::finishListing() {
    listingHeld_ = false;
    const auto waiting = std::exchange(waitingForListing_, {});
    for (const auto& listed : waiting) {
        listed();
    }
}

inline std::optional<CaptureDevice> FakeCaptureDevices::defaultDevice() {
    const auto found = std::find_if(devices_.begin(), devices_.end(), [this](const auto& device) {
        return defaultID_ && device.uniqueID == *defaultID_;
    });
    if (found == devices_.end()) {
        return std::nullopt;
    }
    return *found;
}

inline std::shared_ptr<CaptureDeviceInput> FakeCaptureDevices::makeDeviceInput(
    const CaptureDevice& device) {
    if (broken_.contains(device.uniqueID)) {
        return nullptr;
    }
    return std::make_shared<CaptureDeviceInput>(CaptureDeviceInput{device});
}

inline std::shared_ptr<CaptureSession> FakeCaptureDevices::makeSession() {
    return session_;
}

inline std::shared_ptr<PhotoOutput> FakeCaptureDevices::makePhotoOutput() {
    return photoOutput_;
}

}  // namespace velvane::testing
