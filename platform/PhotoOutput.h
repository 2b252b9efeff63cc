#pragma once

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

#include "platform/PhotoSettings.h"

namespace velvane {

// Takes still photos from the session it is attached to. Called on the GUI thread.
class PhotoOutput {
  public:
    // The photo's encoded bytes as the output produced them, or none.
    using PhotoHandler = std::function<void(std::optional<QByteArray> fileData)>;

    virtual ~PhotoOutput() = default;

    virtual std::vector<PhotoCodec> availablePhotoCodecTypes() const = 0;
    // `handler` is called exactly once per capture, on any thread, never before this call has
    // returned; it is kept alive until then.
    virtual void capturePhoto(const PhotoSettings& settings, PhotoHandler handler) = 0;
};

}  // namespace velvane
