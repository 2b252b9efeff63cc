#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/CaptureSession.h"

namespace velvane::testing {

// A capture session that records what is done to it in its log: "begin", "commit",
// "removeInput(<id>)", "addInput(<id>)", "addOutput", "startRunning", "stopRunning". It runs
// from startRunning to stopRunning and shows the frames the test delivers.
class FakeCaptureSession : public CaptureSession {
  public:
    void beginConfiguration() override;
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs() const override { return inputs_; }
    void removeInput(const std::shared_ptr<CaptureDeviceInput>& input) override;
    bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const override;
    void addInput(std::shared_ptr<CaptureDeviceInput> input) override;
    std::vector<std::shared_ptr<PhotoOutput>> outputs() const override { return outputs_; }
    bool canAddOutput(const std::shared_ptr<PhotoOutput>& output) const override;
    void addOutput(std::shared_ptr<PhotoOutput> output) override;
    void commitConfiguration() override;

    bool isRunning() const override { return running_; }
    void startRunning() override;
    void stopRunning() override;

    FrameToken observeFrames(FrameObserver observer) override;
    void stopObservingFrames(FrameToken token) override;

    // Shows `frame` to every observer, as a running camera does.
    void deliverFrame(const QImage& frame);
    // Turns away the inputs and outputs that would be added from now on.
    void refuseAdditions() { refusing_ = true; }

    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    std::size_t observerCount() const { return observers_.size(); }

  private:
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<PhotoOutput>> outputs_;
    bool running_ = false;
    bool refusing_ = false;
    std::map<FrameToken, FrameObserver> observers_;
    FrameToken nextToken_ = 1;
    std::vector<std::string> log_;
};

inline void FakeCaptureSession::beginConfiguration() {
    log_.push_back("begin");
}

inline void FakeCaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) {
    log_.push_back("removeInput(" + input->device.uniqueID + ")");
    std::erase(inputs_, input);
}

inline bool FakeCaptureSession::canAddInput(
    const std::shared_ptr<CaptureDeviceInput>& input) const {
    return !refusing_ && std::find(inputs_.begin(), inputs_.end(), input) == inputs_.end();
}

inline void FakeCaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
    log_.push_back("addInput(" + input->device.uniqueID + ")");
    inputs_.push_back(std::move(input));
}

inline bool FakeCaptureSession::canAddOutput(const std::shared_ptr<PhotoOutput>& output) const {
    return !refusing_ && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

inline void FakeCaptureSession::addOutput(std::shared_ptr<PhotoOutput> output) {
    log_.push_back("addOutput");
    outputs_.push_back(std::move(output));
}

inline void FakeCaptureSession::commitConfiguration() {
    log_.push_back("commit");
}

inline void FakeCaptureSession::startRunning() {
    log_.push_back("startRunning");
    running_ = true;
}

inline void FakeCaptureSession::stopRunning() {
    log_.push_back("stopRunning");
    running_ = false;
}

inline CaptureSession::FrameToken FakeCaptureSession::observeFrames(FrameObserver observer) {
    const FrameToken token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

inline void FakeCaptureSession::stopObservingFrames(FrameToken token) {
    observers_.erase(token);
}

inline void FakeCaptureSession::deliverFrame(const QImage& frame) {
    const std::map<FrameToken, FrameObserver> observers = observers_;
    for (const auto& [token, observer] : observers) {
        observer(frame);
    }
}

}  // namespace velvane::testing
