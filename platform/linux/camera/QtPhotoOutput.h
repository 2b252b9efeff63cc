#pragma once

#include <memory>
#include <mutex>

#include "platform/PhotoOutput.h"

namespace velvane {

class QtCaptureSession;

// Takes photos from the Qt Multimedia session it is attached to and encodes them itself, in
// any codec Qt's image writers offer.
class QtPhotoOutput : public PhotoOutput {
  public:
    std::vector<PhotoCodec> availablePhotoCodecTypes() const override;
    void capturePhoto(const PhotoSettings& settings, PhotoHandler handler) override;

    // Called by the session that adds or drops the output.
    void attach(std::weak_ptr<QtCaptureSession> session);

  private:
    mutable std::mutex mutex_;
    std::weak_ptr<QtCaptureSession> session_;
};

}  // namespace velvane
