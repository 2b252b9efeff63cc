#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/CaptureDeviceInput.h"
#include "platform/PhotoOutput.h"

namespace velvane {

// Connects camera inputs to outputs and runs them. Configuration is done on the GUI thread;
// changes between beginConfiguration and commitConfiguration take effect together. Inputs and
// outputs are told apart by object.
class CaptureSession {
  public:
    using FrameObserver = std::function<void(const QImage& frame)>;
    using FrameToken = std::uint64_t;

    virtual ~CaptureSession() = default;

    virtual void beginConfiguration() = 0;
    virtual std::vector<std::shared_ptr<CaptureDeviceInput>> inputs() const = 0;
    virtual void removeInput(const std::shared_ptr<CaptureDeviceInput>& input) = 0;
    virtual bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const = 0;
    virtual void addInput(std::shared_ptr<CaptureDeviceInput> input) = 0;
    virtual std::vector<std::shared_ptr<PhotoOutput>> outputs() const = 0;
    virtual bool canAddOutput(const std::shared_ptr<PhotoOutput>& output) const = 0;
    virtual void addOutput(std::shared_ptr<PhotoOutput> output) = 0;
    virtual void commitConfiguration() = 0;

    // May be asked from any thread.
    virtual bool isRunning() const = 0;
    // Block until the session runs or has stopped; never called on the GUI thread.
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;

    // The session's live picture: `observer` is called on the GUI thread with every frame
    // while the session runs, until the token is passed to stopObservingFrames.
    virtual FrameToken observeFrames(FrameObserver observer) = 0;
    virtual void stopObservingFrames(FrameToken token) = 0;
};

}  // namespace velvane
