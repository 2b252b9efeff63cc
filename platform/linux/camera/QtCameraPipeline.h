#pragma once

#include <QCamera>
#include <QImage>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QObject>
#include <QTimer>
#include <QVideoSink>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/PhotoCodec.h"
#include "platform/PhotoOutput.h"

namespace velvane {

// One run of a camera through Qt Multimedia: from construction, which puts the camera into a
// new capture session and starts it, to destruction, which takes it out and ends it. Lives on
// the camera thread with the camera; the frame handler is called on GStreamer's streaming
// thread.
//
// Every run needs a camera and a session of its own: Qt's camera keeps streaming after
// QCamera::stop() while it is in a session, a PipeWire camera taken out of one session and put
// into the next sends no more frames, and Qt's photo capture gets stuck after a restart.
class QtCameraPipeline : public QObject {
    Q_OBJECT

  public:
    using FrameHandler = std::function<void(const QImage& frame)>;
    using FailureHandler = std::function<void(const QtCameraPipeline* failed)>;

    // How long a photo may wait for the camera to get ready and deliver it.
    static constexpr int photoTimeLimitMilliseconds = 10'000;

    // `onFailure` is told, on the camera thread, when the camera reports an error.
    QtCameraPipeline(std::unique_ptr<QCamera> camera, FrameHandler onFrame,
                     FailureHandler onFailure);
    QtCameraPipeline(const QtCameraPipeline&) = delete;
    QtCameraPipeline& operator=(const QtCameraPipeline&) = delete;
    // Every photo still pending gets nothing.
    ~QtCameraPipeline() override;

    // `handler` gets the next picture of the camera encoded in `codec`, or nothing.
    void capturePhoto(PhotoCodec codec, PhotoOutput::PhotoHandler handler);

  private:
    struct Request {
        PhotoCodec codec;
        PhotoOutput::PhotoHandler handler;
    };

    void takeNextPhoto();
    void finishPhoto(int id, std::optional<QByteArray> data);
    void failPending();

    std::unique_ptr<QCamera> camera_;
    QMediaCaptureSession session_;
    QImageCapture imageCapture_;
    QVideoSink sink_;
    FrameHandler onFrame_;
    FailureHandler onFailure_;
    std::deque<Request> waiting_;
    std::map<int, Request> inFlight_;
    QTimer photoDeadline_;
};

}  // namespace velvane
