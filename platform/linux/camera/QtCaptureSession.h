#pragma once

#include <QCamera>
#include <QCameraDevice>
#include <QImage>
#include <QMediaDevices>
#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/CaptureSession.h"
#include "platform/PhotoCodec.h"
#include "platform/linux/camera/GstCameraMonitor.h"
#include "platform/linux/camera/QtCameraPipeline.h"

namespace velvane {

// A capture session on Qt Multimedia, configured and destroyed on the GUI thread. Its camera
// runs on a thread of its own, as a QtCameraPipeline from startRunning to stopRunning, so that
// opening and closing the camera never holds up the GUI thread.
//
// Every run needs a new QCamera, and a QCamera looks its camera up, when it is made, in the
// list Qt Multimedia keeps on the GUI thread without a lock; so cameras are made here on the
// GUI thread, one ahead, and handed to the camera thread: one when an input is committed and
// a new one whenever a run has used its own. A camera that the monitor sees go away ends the
// run; when it comes back it is made anew and runs at the next start.
//
// A new session costs nothing until the monitor has listed the cameras and set up Qt
// Multimedia: only then does its thread start and does it follow the cameras. A configuration
// committed before waits for it.
class QtCaptureSession : public CaptureSession,
                         public std::enable_shared_from_this<QtCaptureSession> {
  public:
    // How long startRunning waits for the first frame of the camera.
    static constexpr std::chrono::seconds startTimeLimit{10};

    explicit QtCaptureSession(std::shared_ptr<GstCameraMonitor> monitor);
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
    void onCameraThread(std::function<void()> task, Qt::ConnectionType connection);
    // The GUI thread's.
    void wireWhenListed();
    void wire();
    void chooseCamera();
    void makeSpareCamera();
    void followCameraChanges();
    // The camera thread's.
    void useCamera(QCamera* camera, std::uint64_t generation);
    void takeSpareCamera(QCamera* camera, std::uint64_t generation);
    void loseCamera();
    void openPipeline();
    void closePipeline();
    void endFailedRun(const QtCameraPipeline* failed);
    // Any thread.
    void publishFrame(const QImage& frame);
    void deliverFrame();
    void waitForFirstFrame();

    QThread thread_;
    // Lives on thread_; queued calls to it run there.
    QObject* cameraContext_;
    // Lives on the GUI thread; frames are delivered to it.
    QObject guiContext_;
    std::shared_ptr<GstCameraMonitor> monitor_;
    GstCameraMonitor::Token monitorToken_ = 0;
    std::unique_ptr<QMediaDevices> mediaDevices_;
    // Set once on the GUI thread, read on any.
    std::atomic<bool> wired_ = false;

    // The GUI thread's.
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<PhotoOutput>> outputs_;
    std::optional<std::string> chosenID_;
    // The entry of Qt's list that the chosen camera is made from.
    std::optional<QCameraDevice> chosenDevice_;
    // Counts the choices of a camera, so that a spare made for an earlier one is dropped.
    std::uint64_t generation_ = 0;

    std::atomic<bool> running_ = false;
    // The camera thread's.
    std::uint64_t cameraGeneration_ = 0;
    bool cameraChosen_ = false;
    std::unique_ptr<QCamera> spare_;
    std::unique_ptr<QtCameraPipeline> pipeline_;

    std::mutex frameMutex_;
    std::condition_variable frameArrived_;
    QImage latestFrame_;
    bool deliveryPending_ = false;
    bool runHasFrames_ = false;
    bool runEnded_ = true;

    // The GUI thread's.
    std::map<FrameToken, FrameObserver> observers_;
    FrameToken nextToken_ = 1;
};

}  // namespace velvane
