#include "platform/linux/camera/QtCaptureSession.h"

#include <QPointer>
#include <algorithm>

#include "platform/linux/camera/QtCameraLookup.h"
#include "platform/linux/camera/QtPhotoOutput.h"

namespace velvane {

QtCaptureSession::QtCaptureSession(std::shared_ptr<GstCameraMonitor> monitor)
    : cameraContext_(new QObject), monitor_(std::move(monitor)) {
    thread_.setObjectName(QStringLiteral("app.velvane.camera"));
    cameraContext_->moveToThread(&thread_);
    wireWhenListed();
}

QtCaptureSession::~QtCaptureSession() {
    if (wired_) {
        monitor_->stopObserving(monitorToken_);
        onCameraThread(
            [this] {
                pipeline_.reset();
                spare_.reset();
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    delete cameraContext_;
}

// Made in the constructor, the session cannot yet hand itself out weakly.
void QtCaptureSession::wireWhenListed() {
    const QPointer<QObject> context(&guiContext_);
    monitor_->whenListed([this, context] {
        if (context) {
            wire();
        }
    });
}

void QtCaptureSession::wire() {
    if (wired_) {
        return;
    }
    thread_.start();
    monitorToken_ = monitor_->observe([this] { followCameraChanges(); });
    mediaDevices_ = std::make_unique<QMediaDevices>();
    // Queued: Qt tells of changes while it holds its own lock.
    QObject::connect(
        mediaDevices_.get(), &QMediaDevices::videoInputsChanged, &guiContext_,
        [this] { followCameraChanges(); }, Qt::QueuedConnection);
    wired_ = true;
    if (!inputs_.empty()) {
        commitConfiguration();
    }
}

void QtCaptureSession::onCameraThread(std::function<void()> task, Qt::ConnectionType connection) {
    if (QThread::currentThread() == &thread_) {
        task();
        return;
    }
    QMetaObject::invokeMethod(cameraContext_, std::move(task), connection);
}

void QtCaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) {
    std::erase(inputs_, input);
}

// One camera at a time.
bool QtCaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
    return input != nullptr && inputs_.empty();
}

void QtCaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
    inputs_.push_back(std::move(input));
}

bool QtCaptureSession::canAddOutput(const std::shared_ptr<PhotoOutput>& output) const {
    return dynamic_cast<QtPhotoOutput*>(output.get()) != nullptr &&
           std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void QtCaptureSession::addOutput(std::shared_ptr<PhotoOutput> output) {
    if (auto* photos = dynamic_cast<QtPhotoOutput*>(output.get())) {
        photos->attach(weak_from_this());
    }
    outputs_.push_back(std::move(output));
}

// A running session swaps cameras without stopping.
void QtCaptureSession::commitConfiguration() {
    if (!wired_) {
        return;
    }
    std::optional<std::string> chosen;
    if (!inputs_.empty()) {
        chosen = inputs_.front()->device.uniqueID;
    }
    if (chosen == chosenID_) {
        return;
    }
    chosenID_ = std::move(chosen);
    chooseCamera();
}

void QtCaptureSession::chooseCamera() {
    const std::optional<CaptureDevice> chosen =
        chosenID_ ? monitor_->camera(*chosenID_) : std::nullopt;
    chosenDevice_ = chosen
                        ? QtCameraLookup::newest(chosen->localizedName, monitor_->staleQtEntries())
                        : std::nullopt;
    const std::uint64_t generation = ++generation_;
    QCamera* camera = nullptr;
    if (chosenDevice_) {
        camera = new QCamera(*chosenDevice_);
        camera->moveToThread(&thread_);
    }
    onCameraThread([this, camera, generation] { useCamera(camera, generation); },
                   Qt::QueuedConnection);
}

void QtCaptureSession::makeSpareCamera() {
    if (!chosenDevice_) {
        return;
    }
    auto* camera = new QCamera(*chosenDevice_);
    camera->moveToThread(&thread_);
    const std::uint64_t generation = generation_;
    onCameraThread([this, camera, generation] { takeSpareCamera(camera, generation); },
                   Qt::QueuedConnection);
}

// The monitor tells when the chosen camera goes or comes; Qt's list, which may catch up a
// moment later, when it can be made. A camera that is there is not chosen again.
void QtCaptureSession::followCameraChanges() {
    if (!chosenID_) {
        return;
    }
    if (!monitor_->camera(*chosenID_)) {
        if (chosenDevice_) {
            chosenDevice_.reset();
            ++generation_;
            onCameraThread([this] { loseCamera(); }, Qt::QueuedConnection);
        }
        return;
    }
    if (!chosenDevice_ || !QtCameraLookup::usable(*chosenDevice_, monitor_->staleQtEntries())) {
        chooseCamera();
    }
}

// A running session goes on with the new camera, or without one.
void QtCaptureSession::useCamera(QCamera* camera, std::uint64_t generation) {
    cameraGeneration_ = generation;
    cameraChosen_ = camera != nullptr;
    closePipeline();
    spare_.reset(camera);
    if (running_) {
        openPipeline();
    }
}

// A run that waits for its camera begins when it comes.
void QtCaptureSession::takeSpareCamera(QCamera* camera, std::uint64_t generation) {
    if (generation != cameraGeneration_) {
        delete camera;
        return;
    }
    spare_.reset(camera);
    if (running_ && pipeline_ == nullptr) {
        openPipeline();
    }
}

void QtCaptureSession::loseCamera() {
    closePipeline();
    spare_.reset();
    cameraChosen_ = false;
    ++cameraGeneration_;
    running_ = false;
}

// A session that is not wired yet has no camera to run.
void QtCaptureSession::startRunning() {
    if (!wired_) {
        return;
    }
    onCameraThread(
        [this] {
            if (!running_) {
                openPipeline();
                running_ = true;
            }
        },
        Qt::BlockingQueuedConnection);
    waitForFirstFrame();
}

void QtCaptureSession::stopRunning() {
    if (!wired_) {
        return;
    }
    onCameraThread(
        [this] {
            closePipeline();
            running_ = false;
        },
        Qt::BlockingQueuedConnection);
}

void QtCaptureSession::openPipeline() {
    {
        const std::lock_guard lock(frameMutex_);
        runHasFrames_ = false;
        runEnded_ = !cameraChosen_;
    }
    if (spare_ == nullptr) {
        return;
    }
    pipeline_ = std::make_unique<QtCameraPipeline>(
        std::move(spare_), [this](const QImage& frame) { publishFrame(frame); },
        [this](const QtCameraPipeline* failed) { endFailedRun(failed); });
}

// The camera of the run goes with it; the GUI thread makes the next one.
void QtCaptureSession::closePipeline() {
    if (pipeline_ == nullptr) {
        return;
    }
    pipeline_.reset();
    {
        const std::lock_guard lock(frameMutex_);
        runEnded_ = true;
    }
    frameArrived_.notify_all();
    publishFrame(QImage());
    QMetaObject::invokeMethod(
        &guiContext_, [this] { makeSpareCamera(); }, Qt::QueuedConnection);
}

// Told by the failed pipeline itself, so it is ended once the call has returned, unless
// another run has begun by then.
void QtCaptureSession::endFailedRun(const QtCameraPipeline* failed) {
    QMetaObject::invokeMethod(
        cameraContext_,
        [this, failed] {
            if (pipeline_.get() == failed) {
                closePipeline();
                running_ = false;
            }
        },
        Qt::QueuedConnection);
}

// Without a camera, or once the run has ended, there is nothing to wait for.
void QtCaptureSession::waitForFirstFrame() {
    std::unique_lock lock(frameMutex_);
    frameArrived_.wait_for(lock, startTimeLimit, [this] { return runHasFrames_ || runEnded_; });
}

// Any thread. Only the latest frame is kept; the GUI thread is told once until it took it.
void QtCaptureSession::publishFrame(const QImage& frame) {
    bool tell = false;
    {
        const std::lock_guard lock(frameMutex_);
        latestFrame_ = frame;
        if (!frame.isNull()) {
            runHasFrames_ = true;
        }
        tell = !deliveryPending_;
        deliveryPending_ = true;
    }
    frameArrived_.notify_all();
    if (tell) {
        QMetaObject::invokeMethod(
            &guiContext_, [this] { deliverFrame(); }, Qt::QueuedConnection);
    }
}

void QtCaptureSession::deliverFrame() {
    QImage frame;
    {
        const std::lock_guard lock(frameMutex_);
        frame = latestFrame_;
        deliveryPending_ = false;
    }
    const std::map<FrameToken, FrameObserver> observers = observers_;
    for (const auto& [token, observer] : observers) {
        if (observers_.contains(token)) {
            observer(frame);
        }
    }
}

CaptureSession::FrameToken QtCaptureSession::observeFrames(FrameObserver observer) {
    const FrameToken token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void QtCaptureSession::stopObservingFrames(FrameToken token) {
    observers_.erase(token);
}

void QtCaptureSession::capturePhoto(PhotoCodec codec, PhotoOutput::PhotoHandler handler) {
    if (!wired_) {
        QMetaObject::invokeMethod(
            &guiContext_, [handler = std::move(handler)] { handler(std::nullopt); },
            Qt::QueuedConnection);
        return;
    }
    onCameraThread(
        [this, codec, handler = std::move(handler)]() mutable {
            if (pipeline_) {
                pipeline_->capturePhoto(codec, std::move(handler));
            } else {
                handler(std::nullopt);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace velvane
