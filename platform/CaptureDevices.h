#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CameraAuthorizationStatus.h"
#include "platform/CaptureDevice.h"
#include "platform/CaptureDeviceInput.h"
#include "platform/CaptureSession.h"
#include "platform/PhotoOutput.h"

namespace velvane {

// The cameras: access, discovery, and the sessions and photo outputs that use them. Called
// on the GUI thread.
class CaptureDevices {
  public:
    virtual ~CaptureDevices() = default;

    virtual CameraAuthorizationStatus authorizationStatus() = 0;
    // Asks the user for access to the camera. `completion` is called once with the answer, on
    // any thread, and never before this call has returned.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;

    // Calls `listed` on the GUI thread once the system has listed its cameras, which it may do
    // on its first use, away from the GUI thread; until then discovery finds none. Where
    // listing needs no waiting, at once.
    virtual void whenListed(std::function<void()> listed) { listed(); }
    // Every video camera, in the system's order.
    virtual std::vector<CaptureDevice> discoverDevices() = 0;
    // The system's default camera, if it has one.
    virtual std::optional<CaptureDevice> defaultDevice() = 0;

    // None when the device cannot be opened.
    virtual std::shared_ptr<CaptureDeviceInput> makeDeviceInput(const CaptureDevice& device) = 0;
    // Shared with the background work that starts and stops it.
    virtual std::shared_ptr<CaptureSession> makeSession() = 0;
    virtual std::shared_ptr<PhotoOutput> makePhotoOutput() = 0;
};

}  // namespace velvane
