#include "Velvane/panel/CameraPreviewView.h"

#include <QPainter>
#include <algorithm>

namespace velvane {

namespace {

// The centred part of the frame with the box's aspect ratio: all of the frame that an
// aspect-filling picture shows in the box.
QRectF croppedSource(const QSizeF& frame, const QSizeF& box) {
    const double scale = std::max(box.width() / frame.width(), box.height() / frame.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return {QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2),
            shown};
}

}  // namespace

CameraPreviewView::CameraPreviewView(QQuickItem* parent) : QQuickPaintedItem(parent) {}

CameraPreviewView::~CameraPreviewView() {
    stopObserving();
}

void CameraPreviewView::setSession(QObject* session) {
    stopObserving();
    session_ = qobject_cast<CameraSession*>(session);
    frame_ = QImage();
    if (session_) {
        observed_ = session_->sharedCaptureSession();
        token_ = observed_->observeFrames([this](const QImage& frame) { showFrame(frame); });
        connect(session_, &QObject::destroyed, this, [this] {
            stopObserving();
            showFrame(QImage());
        });
    }
    update();
    emit sessionChanged();
}

void CameraPreviewView::stopObserving() {
    if (session_) {
        disconnect(session_, nullptr, this, nullptr);
    }
    if (observed_ && token_) {
        observed_->stopObservingFrames(*token_);
    }
    observed_.reset();
    token_.reset();
}

void CameraPreviewView::setMirrored(bool mirrored) {
    mirrored_ = mirrored;
    update();
    emit mirroredChanged();
}

void CameraPreviewView::showFrame(const QImage& frame) {
    frame_ = frame;
    update();
}

void CameraPreviewView::paint(QPainter* painter) {
    const QRectF box = boundingRect();
    if (frame_.isNull() || box.isEmpty()) {
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (mirrored_) {
        painter->translate(box.left() + box.right(), 0);
        painter->scale(-1, 1);
    }
    painter->drawImage(box, frame_, croppedSource(QSizeF(frame_.size()), box.size()));
}

}  // namespace velvane
