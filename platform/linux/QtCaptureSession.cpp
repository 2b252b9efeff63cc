/*
 * Runs one chosen camera on a thread of its own and brings its frames to observers on the GUI
 * thread. Changes to the inputs take effect in commitConfiguration, which must come before
 * startRunning for there to be a camera to open. Requests go through onCameraThread to the
 * pipeline; frames come back through publishFrame and a queued deliverFrame. What both threads use
 * is guarded: chosen_ by chosenMutex_, the frame and run flags by frameMutex_, while running_ is
 * atomic. The inputs, outputs and observers have no lock and belong to the GUI thread.
 */
#include "platform/linux/QtCaptureSession.h"

#include <algorithm>

#include "platform/linux/QtCameraList.h"
#include "platform/linux/QtPhotoOutput.h"

namespace velvane {

QtCaptureSession::QtCaptureSession() : cameraContext_(new QObject) {
    thread_.setObjectName(QStringLiteral("app.velvane.camera"));
    // Only an object without a parent can change threads, hence the bare pointer and the delete in
    // the destructor.
    cameraContext_->moveToThread(&thread_);
    thread_.start();
    QObject::connect(&mediaDevices_, &QMediaDevices::videoInputsChanged, &guiContext_,
                     [this] { followCameraChanges(); });
}

QtCaptureSession::~QtCaptureSession() {
    // The order matters: the pipeline is destroyed on its own thread while that still handles
    // calls, then the thread ends, and only then may cameraContext_ be deleted from here. Tasks
    // queued earlier run before the reset, while the session is still whole.
    onCameraThread([this] { pipeline_.reset(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete cameraContext_;
}

void QtCaptureSession::onCameraThread(std::function<void()> task, Qt::ConnectionType connection) {
    // A blocking call queued to the current thread would wait for itself forever. On the camera
    // thread a task therefore runs at once, whatever `connection` says.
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
    // Only a QtPhotoOutput can be attached to this session, and each output is taken once.
    return dynamic_cast<QtPhotoOutput*>(output.get()) != nullptr &&
           std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void QtCaptureSession::addOutput(std::shared_ptr<PhotoOutput> output) {
    if (auto* photos = dynamic_cast<QtPhotoOutput*>(output.get())) {
        // The session owns its outputs, so they get a weak pointer back; a shared one would keep
        // both alive. It is empty unless a shared_ptr owns the session.
        photos->attach(weak_from_this());
    }
    outputs_.push_back(std::move(output));
}

// A running session swaps cameras without stopping.
void QtCaptureSession::commitConfiguration() {
    std::optional<ChosenCamera> chosen;
    if (!inputs_.empty()) {
        const std::string& uniqueID = inputs_.front()->device.uniqueID;
        const std::optional<QtListedCamera> listed = QtCameraList::camera(uniqueID);
        // The identifier is kept even if the camera is not plugged in, so that followCameraChanges
        // can fill in the handle when it appears.
        chosen = ChosenCamera{uniqueID, listed ? std::optional(listed->camera) : std::nullopt};
    }
    {
        const std::lock_guard lock(chosenMutex_);
        // Only identifiers are compared: committing "Cam" again leaves the run alone, while "Cam"
        // to "Cam#2" reopens it. With the input removed, a running session closes its camera but
        // stays running, so the next camera committed opens directly.
        const bool same = chosen_.has_value() == chosen.has_value() &&
                          (!chosen || chosen_->uniqueID == chosen->uniqueID);
        chosen_ = std::move(chosen);
        if (same) {
            return;
        }
    }
    onCameraThread(
        [this] {
            if (running_) {
                closePipeline();
                openPipeline();
            }
        },
        Qt::QueuedConnection);
}

std::optional<QCameraDevice> QtCaptureSession::chosenCamera() const {
    const std::lock_guard lock(chosenMutex_);
    return chosen_ ? chosen_->camera : std::nullopt;
}

// A camera that disappears ends the run; one that comes back is known under its new name in
// Qt and runs again at the next start.
void QtCaptureSession::followCameraChanges() {
    bool gone = false;
    {
        const std::lock_guard lock(chosenMutex_);
        if (!chosen_) {
            return;
        }
        const std::optional<QtListedCamera> listed = QtCameraList::camera(chosen_->uniqueID);
        gone = !listed.has_value();
        chosen_->camera = listed ? std::optional(listed->camera) : std::nullopt;
    }
    if (gone) {
        onCameraThread(
            [this] {
                // Checked again, since the camera may have returned or another been chosen while
                // this task was queued.
                if (chosenCameraIsGone()) {
                    closePipeline();
                    running_ = false;
                }
            },
            Qt::QueuedConnection);
    }
}

bool QtCaptureSession::chosenCameraIsGone() const {
    const std::lock_guard lock(chosenMutex_);
    return chosen_ && !chosen_->camera;
}

// Blocks the caller while the camera opens and then up to startTimeLimit for a frame. The result
// of that wait is not used: the session counts as running even if no frame came in time.
void QtCaptureSession::startRunning() {
    onCameraThread(
        [this] {
            if (!running_) {
                openPipeline();
                // A pipeline that fails while opening clears running_ through a call queued to
                // this same thread, which comes after this line and is not overwritten by it.
                running_ = true;
            }
        },
        Qt::BlockingQueuedConnection);
    waitForFirstFrame();
}

void QtCaptureSession::stopRunning() {
    onCameraThread(
        [this] {
            closePipeline();
            running_ = false;
        },
        Qt::BlockingQueuedConnection);
}

void QtCaptureSession::openPipeline() {
    {
        // Cleared before the pipeline exists, because it may publish at once, and a frame of the
        // previous run must not end the wait for this one.
        const std::lock_guard lock(frameMutex_);
        runHasFrames_ = false;
        runEnded_ = false;
    }
    const std::optional<QCameraDevice> camera = chosenCamera();
    if (!camera) {
        return;
    }
    pipeline_ = std::make_unique<QtCameraPipeline>(
        *camera, [this](const QImage& frame) { publishFrame(frame); },
        [this](const QtCameraPipeline* failed) { endFailedRun(failed); });
}

// Called by the failed pipeline itself, so it is ended once the call has returned, unless
// another run has begun by then.
void QtCaptureSession::endFailedRun(const QtCameraPipeline* failed) {
    // Not through onCameraThread, which would run the task immediately on the camera thread and
    // destroy the pipeline inside its own call. `failed` is only compared, never dereferenced, as
    // it may be gone by then.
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

void QtCaptureSession::closePipeline() {
    pipeline_.reset();
    {
        const std::lock_guard lock(frameMutex_);
        // Releases a startRunning still waiting for its first frame. The empty image published
        // last replaces the final picture, so observers see that the run is over.
        runEnded_ = true;
    }
    frameArrived_.notify_all();
    publishFrame(QImage());
}

// Without a camera, or once the run has ended, there is nothing to wait for.
bool QtCaptureSession::waitForFirstFrame() {
    if (!chosenCamera()) {
        return false;
    }
    std::unique_lock lock(frameMutex_);
    // The wait also succeeds when the run ends, so runHasFrames_ is read once more, still under
    // the lock, to tell the two apart.
    return frameArrived_.wait_for(lock, startTimeLimit, [this] {
        return runHasFrames_ || runEnded_;
    }) && runHasFrames_;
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
        // If three frames arrive before the GUI thread gets round to it, the first queues a
        // delivery, the others only replace latestFrame_, and observers see the third.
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
        // Cleared under the same lock that reads the frame, so a later frame queues a new delivery
        // and is not lost.
        deliveryPending_ = false;
    }
    // A copy, because an observer may add or remove observers during the call. One removed by an
    // earlier observer is skipped; one added waits for the next delivery.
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
    onCameraThread(
        [this, codec, handler = std::move(handler)]() mutable {
            // pipeline_ may be looked at only here on the camera thread; without one, the handler
            // is called on this thread with nothing.
            if (pipeline_) {
                pipeline_->capturePhoto(codec, std::move(handler));
            } else {
                handler(std::nullopt);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace velvane
