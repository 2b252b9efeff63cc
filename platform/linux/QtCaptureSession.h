#pragma once

#include <QCameraDevice>
#include <QImage>
#include <QMediaDevices>
#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/CaptureSession.h"
#include "platform/PhotoCodec.h"
#include "platform/linux/QtCameraPipeline.h"

namespace velvane {

// A capture session on Qt Multimedia. Configured on the GUI thread and destroyed there; its
// camera runs on a thread of its own, as a QtCameraPipeline from startRunning to stopRunning,
// so that opening and closing the camera never holds up the GUI thread. A camera that goes
// away while running ends the run.
class QtCaptureSession : public CaptureSession,
                         public std::enable_shared_from_this<QtCaptureSession> {
  public:
    // How long startRunning waits for the first frame of the camera.
    static constexpr std::chrono::seconds startTimeLimit{10};

    QtCaptureSession();
    QtCaptureSession(const QtCaptureSession&) = delete;
    QtCaptureSession& operator=(const QtCaptureSession&) = delete;
    ~QtCaptureSession() override;

    void beginConfiguration() override {}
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

    // For the session's photo output: `handler` gets the next picture of the running camera,
    // or nothing, once and never before this call has returned.
    void capturePhoto(PhotoCodec codec, PhotoOutput::PhotoHandler handler);

  private:
    struct ChosenCamera {
        std::string uniqueID;
        std::optional<QCameraDevice> camera;
    };

    void onCameraThread(std::function<void()> task, Qt::ConnectionType connection);
    std::optional<QCameraDevice> chosenCamera() const;
    bool chosenCameraIsGone() const;
    void openPipeline();
    void endFailedRun(const QtCameraPipeline* failed);
    void closePipeline();
    void followCameraChanges();
    void publishFrame(const QImage& frame);
    void deliverFrame();
    bool waitForFirstFrame();

    QThread thread_;
    // Lives on thread_; queued calls to it run there.
    QObject* cameraContext_;
    // Lives on the GUI thread; frames are delivered to it.
    QObject guiContext_;
    QMediaDevices mediaDevices_;

    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<PhotoOutput>> outputs_;
    mutable std::mutex chosenMutex_;
    std::optional<ChosenCamera> chosen_;

    std::atomic<bool> running_ = false;
    // Touched on the camera thread only.
    std::unique_ptr<QtCameraPipeline> pipeline_;

    std::mutex frameMutex_;
    std::condition_variable frameArrived_;
    QImage latestFrame_;
    bool deliveryPending_ = false;
    bool runHasFrames_ = false;
    bool runEnded_ = false;

    std::map<FrameToken, FrameObserver> observers_;
    FrameToken nextToken_ = 1;
};

}  // namespace velvane
