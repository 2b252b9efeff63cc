#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velvane/devices/camera/CameraListEntry.h"
#include "Velvane/devices/camera/CameraSession.h"
#include "Velvane/devices/camera/CameraStatus.h"
#include "Velvane/runtime/BackgroundQueue.h"
#include "platform/CaptureDevices.h"
#include "platform/MainQueue.h"

namespace velvane {

// Owns the application's one camera session: checks and asks for camera access, picks the
// camera (the chosen one, else the default, else the first found), attaches it to the
// session, runs the session and takes still photos. Lives on the GUI thread; the session is
// started and stopped on the session queue, and the answers of the system are brought back to
// the GUI thread before they change anything.
class CameraPreviewManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        velvane::CameraCheck::CameraStatus status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    Q_PROPERTY(QImage capturedPhoto READ capturedPhotoImage NOTIFY capturedPhotoChanged)
    Q_PROPERTY(QString activeDeviceID READ activeDeviceIDText NOTIFY activeDeviceIDChanged)
    Q_PROPERTY(QObject* session READ sessionObject CONSTANT)

  public:
    using PhotoCompletion = std::function<void(std::optional<QByteArray> data)>;

    // `sessionQueue` runs the session's start and stop away from the GUI thread, in the order
    // they were asked for.
    CameraPreviewManager(CaptureDevices& devices, MainQueue& mainQueue,
                         std::unique_ptr<BackgroundQueue> sessionQueue, QObject* parent = nullptr);
    CameraPreviewManager(const CameraPreviewManager&) = delete;
    CameraPreviewManager& operator=(const CameraPreviewManager&) = delete;
    ~CameraPreviewManager() override;

    CameraStatus status() const { return status_; }
    // Callers set `unavailable` when they turn the camera off.
    void setStatus(CameraStatus status);
    bool mirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);
    const std::optional<QImage>& capturedPhoto() const { return capturedPhoto_; }
    // The encoded bytes of the last photo, exactly as the photo output delivered them.
    const std::optional<QByteArray>& capturedData() const { return capturedData_; }
    const std::optional<std::string>& activeDeviceID() const { return activeDeviceID_; }
    CaptureSession& session() const { return *session_; }
    CameraSession* cameraSession() const { return cameraSession_; }

    // Makes the camera run, asking for access first when the user has not decided yet, once
    // the system has listed its cameras. `deviceID` is the stored camera choice, or none for
    // the default camera.
    void start(const std::optional<std::string>& deviceID);
    // Stops the session if it runs. Changes no observable property.
    void stop();
    // Takes a photo; a photo that arrives and decodes replaces the captured one.
    void capture();
    // Takes a photo and calls `completion` on the GUI thread with its encoded bytes, or with
    // nothing when there is none.
    void capturePhoto(PhotoCompletion completion);
    // Forgets the captured photo, its bytes first.
    void clearCapturedPhoto();

    // Asks for camera access; `completion` runs on the GUI thread once the user has answered,
    // whatever the answer.
    static void requestPermission(CaptureDevices& devices, MainQueue& mainQueue,
                                  std::function<void()> completion);
    // Every camera, in the order of discovery.
    static std::vector<CameraListEntry> availableCameras(CaptureDevices& devices);
    // The camera with this identifier, else the default camera, else the first one found.
    static std::optional<CaptureDevice> device(CaptureDevices& devices,
                                               const std::optional<std::string>& id);

  signals:
    void statusChanged();
    void mirroredChanged();
    void capturedPhotoChanged();
    void activeDeviceIDChanged();

  private:
    QImage capturedPhotoImage() const { return capturedPhoto_.value_or(QImage()); }
    QString activeDeviceIDText() const;
    QObject* sessionObject() const { return cameraSession_; }

    void configureAndRun(const std::optional<std::string>& deviceID);
    void configureListedCamera(const std::optional<std::string>& deviceID);
    void attach(const CaptureDevice& device);
    bool hasPhotoOutput() const;
    void runSession();
    void storePhoto(const std::optional<QByteArray>& data);
    void setCapturedPhoto(std::optional<QImage> photo);
    void setActiveDeviceID(std::optional<std::string> deviceID);

    CaptureDevices& devices_;
    MainQueue& mainQueue_;
    CameraStatus status_ = CameraStatus::unavailable;
    bool mirrored_ = false;
    std::optional<QImage> capturedPhoto_;
    std::optional<QByteArray> capturedData_;
    std::shared_ptr<CaptureSession> session_;
    std::shared_ptr<PhotoOutput> photoOutput_;
    std::optional<std::string> activeDeviceID_;
    std::optional<std::string> configuredDeviceID_;
    // Counts the starts and stops, so that a start waiting for the camera list is dropped
    // once another request follows it.
    std::uint64_t startRequests_ = 0;
    CameraSession* cameraSession_;
    // Declared last so that it ends first, running what was sent to it while the session exists.
    std::unique_ptr<BackgroundQueue> sessionQueue_;
};

}  // namespace velvane
