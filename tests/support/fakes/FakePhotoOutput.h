#pragma once

#include <deque>
#include <vector>

#include "platform/PhotoOutput.h"

namespace velvane::testing {

// A photo output whose photos the test delivers, one pending capture after the other.
class FakePhotoOutput : public PhotoOutput {
  public:
    std::vector<PhotoCodec> availablePhotoCodecTypes() const override { return codecs_; }
    void capturePhoto(const PhotoSettings& settings, PhotoHandler handler) override;

    void setCodecs(std::vector<PhotoCodec> codecs) { codecs_ = std::move(codecs); }
    // Hands `fileData` to the oldest pending capture, as the platform does from its own thread.
    void deliverPhoto(std::optional<QByteArray> fileData);

    std::size_t pendingCount() const { return pending_.size(); }
    const std::vector<PhotoSettings>& requestedSettings() const { return settings_; }

  private:
    std::vector<PhotoCodec> codecs_ = {PhotoCodec::jpeg, PhotoCodec::png};
    std::deque<PhotoHandler> pending_;
    std::vector<PhotoSettings> settings_;
};

inline void FakePhotoOutput::capturePhoto(const PhotoSettings& settings, PhotoHandler handler) {
    settings_.push_back(settings);
    pending_.push_back(std::move(handler));
}

inline void FakePhotoOutput::deliverPhoto(std::optional<QByteArray> fileData) {
    if (pending_.empty()) {
        return;
    }
    PhotoHandler handler = std::move(pending_.front());
    pending_.pop_front();
    handler(std::move(fileData));
}

}  // namespace velvane::testing
