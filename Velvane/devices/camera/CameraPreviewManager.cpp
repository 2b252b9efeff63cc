#include "Velvane/devices/camera/CameraPreviewManager.h"

#include <QPointer>
#include <algorithm>

namespace velvane {

CameraPreviewManager::CameraPreviewManager(CaptureDevices& devices, MainQueue& mainQueue,
                                           std::unique_ptr<BackgroundQueue> sessionQueue,
                                           QObject* parent)
    : QObject(parent),
      devices_(devices),
      mainQueue_(mainQueue),
      session_(devices.makeSession()),
      photoOutput_(devices.makePhotoOutput()),
      cameraSession_(new CameraSession(session_, this)),
      sessionQueue_(std::move(sessionQueue)) {}

CameraPreviewManager::~CameraPreviewManager() = default;

void CameraPreviewManager::setStatus(CameraStatus status) {
    status_ = status;
    emit statusChanged();
}

void CameraPreviewManager::setMirrored(bool mirrored) {
    mirrored_ = mirrored;
    emit mirroredChanged();
}

void CameraPreviewManager::setCapturedPhoto(std::optional<QImage> photo) {
    capturedPhoto_ = std::move(photo);
    emit capturedPhotoChanged();
}

void CameraPreviewManager::setActiveDeviceID(std::optional<std::string> deviceID) {
    activeDeviceID_ = std::move(deviceID);
    emit activeDeviceIDChanged();
}

QString CameraPreviewManager::activeDeviceIDText() const {
    return activeDeviceID_ ? QString::fromStdString(*activeDeviceID_) : QString();
}

void CameraPreviewManager::start(const std::optional<std::string>& deviceID) {
    switch (devices_.authorizationStatus()) {
        case CameraAuthorizationStatus::restricted:
        case CameraAuthorizationStatus::denied:
            setStatus(CameraStatus::noPermission);
            return;
        case CameraAuthorizationStatus::notDetermined: {
            MainQueue* mainQueue = &mainQueue_;
            const QPointer<CameraPreviewManager> self(this);
            devices_.requestAccess([mainQueue, self, deviceID](bool granted) {
                mainQueue->after(0, nullptr, [self, deviceID, granted] {
                    if (!self) {
                        return;
                    }
                    if (granted) {
                        self->configureAndRun(deviceID);
                    } else {
                        self->setStatus(CameraStatus::noPermission);
                    }
                });
            });
            return;
        }
        case CameraAuthorizationStatus::authorized:
            configureAndRun(deviceID);
            return;
        case CameraAuthorizationStatus::other:
            break;
    }
    setStatus(CameraStatus::unavailable);
}

// The system may list its cameras only after a while on first use; a stop asked for meanwhile
// wins, and so does a later start.
void CameraPreviewManager::configureAndRun(const std::optional<std::string>& deviceID) {
    const std::uint64_t request = ++startRequests_;
    const QPointer<CameraPreviewManager> self(this);
    devices_.whenListed([self, deviceID, request] {
        if (self && self->startRequests_ == request) {
            self->configureListedCamera(deviceID);
        }
    });
}

void CameraPreviewManager::configureListedCamera(const std::optional<std::string>& deviceID) {
    const std::optional<CaptureDevice> chosen = device(devices_, deviceID);
    if (!chosen) {
        setStatus(CameraStatus::noCameraFound);
        return;
    }
    if (configuredDeviceID_ != chosen->uniqueID) {
        attach(*chosen);
        configuredDeviceID_ = chosen->uniqueID;
        setActiveDeviceID(chosen->uniqueID);
    }
    setStatus(CameraStatus::available);
    runSession();
}

// Replaces the session's inputs by the camera and attaches the photo output, all in one
// configuration. A camera that cannot be opened leaves the session without an input.
void CameraPreviewManager::attach(const CaptureDevice& camera) {
    session_->beginConfiguration();
    for (const std::shared_ptr<CaptureDeviceInput>& input : session_->inputs()) {
        session_->removeInput(input);
    }
    if (std::shared_ptr<CaptureDeviceInput> input = devices_.makeDeviceInput(camera);
        input && session_->canAddInput(input)) {
        session_->addInput(std::move(input));
    }
    if (!hasPhotoOutput() && session_->canAddOutput(photoOutput_)) {
        session_->addOutput(photoOutput_);
    }
    session_->commitConfiguration();
}

bool CameraPreviewManager::hasPhotoOutput() const {
    const std::vector<std::shared_ptr<PhotoOutput>> outputs = session_->outputs();
    return std::find(outputs.begin(), outputs.end(), photoOutput_) != outputs.end();
}

void CameraPreviewManager::runSession() {
    sessionQueue_->async([session = session_] {
        if (!session->isRunning()) {
            session->startRunning();
        }
    });
}

// The task itself looks at the running state, so that a stop asked for just after a start
// still stops the session the start is about to run.
void CameraPreviewManager::stop() {
    ++startRequests_;
    sessionQueue_->async([session = session_] {
        if (session->isRunning()) {
            session->stopRunning();
        }
    });
}

void CameraPreviewManager::capture() {
    const QPointer<CameraPreviewManager> self(this);
    capturePhoto([self](const std::optional<QByteArray>& data) {
        if (self) {
            self->storePhoto(data);
        }
    });
}

void CameraPreviewManager::storePhoto(const std::optional<QByteArray>& data) {
    if (!data) {
        return;
    }
    QImage photo;
    if (!photo.loadFromData(*data)) {
        return;
    }
    capturedData_ = *data;
    setCapturedPhoto(std::move(photo));
}

void CameraPreviewManager::capturePhoto(PhotoCompletion completion) {
    if (!session_->isRunning() || !hasPhotoOutput()) {
        completion(std::nullopt);
        return;
    }
    const std::vector<PhotoCodec> codecs = photoOutput_->availablePhotoCodecTypes();
    const bool jpeg = std::find(codecs.begin(), codecs.end(), PhotoCodec::jpeg) != codecs.end();
    const PhotoSettings settings = jpeg ? PhotoSettings{PhotoCodec::jpeg} : PhotoSettings{};
    MainQueue* mainQueue = &mainQueue_;
    photoOutput_->capturePhoto(settings, [mainQueue, completion = std::move(completion)](
                                             std::optional<QByteArray> data) {
        mainQueue->after(0, nullptr, [completion, data = std::move(data)] { completion(data); });
    });
}

void CameraPreviewManager::clearCapturedPhoto() {
    capturedData_.reset();
    setCapturedPhoto(std::nullopt);
}

void CameraPreviewManager::requestPermission(CaptureDevices& devices, MainQueue& mainQueue,
                                             std::function<void()> completion) {
    MainQueue* queue = &mainQueue;
    devices.requestAccess([queue, completion = std::move(completion)](bool) {
        queue->after(0, nullptr, completion);
    });
}

std::vector<CameraListEntry> CameraPreviewManager::availableCameras(CaptureDevices& devices) {
    std::vector<CameraListEntry> cameras;
    for (const CaptureDevice& camera : devices.discoverDevices()) {
        cameras.push_back({camera.uniqueID, camera.localizedName});
    }
    return cameras;
}

std::optional<CaptureDevice> CameraPreviewManager::device(CaptureDevices& devices,
                                                          const std::optional<std::string>& id) {
    const std::vector<CaptureDevice> discovered = devices.discoverDevices();
    if (id) {
        const auto match = std::find_if(discovered.begin(), discovered.end(),
                                        [&](const CaptureDevice& d) { return d.uniqueID == *id; });
        if (match != discovered.end()) {
            return *match;
        }
    }
    if (std::optional<CaptureDevice> fallback = devices.defaultDevice()) {
        return fallback;
    }
    if (discovered.empty()) {
        return std::nullopt;
    }
    return discovered.front();
}

}  // namespace velvane
