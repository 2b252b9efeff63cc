#include "platform/linux/camera/QtCameraPipeline.h"

#include "platform/linux/camera/PhotoEncoding.h"

namespace velvane {

QtCameraPipeline::QtCameraPipeline(std::unique_ptr<QCamera> camera, FrameHandler onFrame,
                                   FailureHandler onFailure)
    : camera_(std::move(camera)), onFrame_(std::move(onFrame)), onFailure_(std::move(onFailure)) {
    session_.setVideoSink(&sink_);
    session_.setImageCapture(&imageCapture_);
    // Frames are converted where they arrive, so the GUI thread only draws them.
    connect(
        &sink_, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame& frame) { onFrame_(frame.toImage()); }, Qt::DirectConnection);
    connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error != QCamera::NoError) {
            onFailure_(this);
        }
    });
    connect(&imageCapture_, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        if (ready) {
            takeNextPhoto();
        }
    });
    connect(&imageCapture_, &QImageCapture::imageCaptured, this,
            [this](int id, const QImage& picture) {
                const auto found = inFlight_.find(id);
                if (found != inFlight_.end()) {
                    finishPhoto(id, PhotoEncoding::encode(picture, found->second.codec));
                }
            });
    connect(
        &imageCapture_, &QImageCapture::errorOccurred, this,
        [this](int id, QImageCapture::Error, const QString&) { finishPhoto(id, std::nullopt); });
    photoDeadline_.setSingleShot(true);
    photoDeadline_.setInterval(photoTimeLimitMilliseconds);
    connect(&photoDeadline_, &QTimer::timeout, this, &QtCameraPipeline::failPending);
    session_.setCamera(camera_.get());
    camera_->start();
}

QtCameraPipeline::~QtCameraPipeline() {
    failPending();
    camera_->stop();
    session_.setCamera(nullptr);
    session_.setImageCapture(nullptr);
    session_.setVideoSink(nullptr);
}

void QtCameraPipeline::capturePhoto(PhotoCodec codec, PhotoOutput::PhotoHandler handler) {
    waiting_.push_back({codec, std::move(handler)});
    if (!photoDeadline_.isActive()) {
        photoDeadline_.start();
    }
    takeNextPhoto();
}

// Qt takes one photo at a time; the others wait for it.
void QtCameraPipeline::takeNextPhoto() {
    if (waiting_.empty() || !inFlight_.empty() || !imageCapture_.isReadyForCapture()) {
        return;
    }
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    const int id = imageCapture_.capture();
    if (id < 0) {
        request.handler(std::nullopt);
        takeNextPhoto();
        return;
    }
    inFlight_.emplace(id, std::move(request));
}

void QtCameraPipeline::finishPhoto(int id, std::optional<QByteArray> data) {
    const auto found = inFlight_.find(id);
    if (found == inFlight_.end()) {
        return;
    }
    const PhotoOutput::PhotoHandler handler = std::move(found->second.handler);
    inFlight_.erase(found);
    handler(std::move(data));
    if (waiting_.empty() && inFlight_.empty()) {
        photoDeadline_.stop();
    } else {
        photoDeadline_.start();
    }
    takeNextPhoto();
}

void QtCameraPipeline::failPending() {
    photoDeadline_.stop();
    std::map<int, Request> inFlight = std::move(inFlight_);
    std::deque<Request> waiting = std::move(waiting_);
    inFlight_.clear();
    waiting_.clear();
    for (auto& [id, request] : inFlight) {
        request.handler(std::nullopt);
    }
    for (Request& request : waiting) {
        request.handler(std::nullopt);
    }
}

}  // namespace velvane
