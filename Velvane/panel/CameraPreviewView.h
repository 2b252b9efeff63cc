#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <memory>
#include <optional>

#include <QtQml/qqmlregistration.h>

#include "Velvane/devices/camera/CameraSession.h"

namespace velvane {

// Shows the live picture of a camera session. The picture fills the item and keeps its aspect
// ratio, so what does not fit is cropped evenly on both sides; when mirrored it is flipped about
// the item's vertical centre line. Only the preview is flipped, never a photo.
class CameraPreviewView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)

  public:
    explicit CameraPreviewView(QQuickItem* parent = nullptr);
    CameraPreviewView(const CameraPreviewView&) = delete;
    CameraPreviewView& operator=(const CameraPreviewView&) = delete;
    ~CameraPreviewView() override;

    // A CameraSession, or nothing to show.
    QObject* session() const { return session_; }
    void setSession(QObject* session);
    bool mirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);
    // The last frame of the session, null before the first one.
    const QImage& frame() const { return frame_; }

    void paint(QPainter* painter) override;

  signals:
    void sessionChanged();
    void mirroredChanged();

  private:
    void stopObserving();
    void showFrame(const QImage& frame);

    QPointer<CameraSession> session_;
    // Held while observed, so that observing can end after the session object is gone.
    std::shared_ptr<CaptureSession> observed_;
    std::optional<CaptureSession::FrameToken> token_;
    bool mirrored_ = false;
    QImage frame_;
};

}  // namespace velvane
