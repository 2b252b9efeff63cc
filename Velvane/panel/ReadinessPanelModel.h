#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QtQml/qqmlregistration.h>

#include "Velvane/devices/camera/CameraStatus.h"
#include "Velvane/devices/microphone/EchoPhase.h"
#include "Velvane/devices/microphone/MicStatus.h"
#include "Velvane/panel/AvailableAppsModel.h"
#include "Velvane/panel/EditorAppsModel.h"
#include "Velvane/panel/InstalledAppListModel.h"
#include "Velvane/panel/PrivateAppListModel.h"
#include "Velvane/readiness/ReadinessCoordinator.h"
#include "Velvane/runtime/BackgroundQueue.h"
#include "core/Localizer.h"
#include "core/PreferencesStore.h"
#include "platform/MainQueue.h"
#include "platform/SettingsLinks.h"
#include "platform/Workspace.h"

namespace velvane {

// What the readiness panel and its test-share sheet show, and where their controls lead. The
// readiness state comes from the coordinator; the camera and microphone values are forwarded by
// whoever owns those devices; every action ends in one of the callbacks below.
class ReadinessPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application gives each readiness panel its view model.")

    // The width the panel is drawn at, which the popover is made for.
    Q_PROPERTY(int panelWidth READ panelWidth CONSTANT)
    Q_PROPERTY(QString lang READ lang WRITE setLang NOTIFY langChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY langChanged)
    Q_PROPERTY(QUrl brandImage READ brandImage WRITE setBrandImage NOTIFY brandImageChanged)

    Q_PROPERTY(QString cameraReadiness READ cameraReadiness NOTIFY readinessChanged)
    Q_PROPERTY(QString notificationsReadiness READ notificationsReadiness NOTIFY readinessChanged)
    Q_PROPERTY(QString desktopReadiness READ desktopReadiness NOTIFY readinessChanged)
    Q_PROPERTY(QString privateAppsReadiness READ privateAppsReadiness NOTIFY readinessChanged)
    Q_PROPERTY(int desktopFileCount READ desktopFileCount NOTIFY readinessChanged)
    Q_PROPERTY(int score READ score NOTIFY readinessChanged)
    Q_PROPERTY(QString risk READ risk NOTIFY readinessChanged)
    Q_PROPERTY(QVariantList issues READ issues NOTIFY readinessChanged)
    Q_PROPERTY(bool privacyModeActive READ privacyModeActive NOTIFY readinessChanged)
    Q_PROPERTY(bool desktopHidden READ desktopHidden NOTIFY readinessChanged)
    Q_PROPERTY(velvane::PrivateAppListModel* privateApps READ privateApps CONSTANT)
    Q_PROPERTY(velvane::AvailableAppsModel* availableApps READ availableApps CONSTANT)
    Q_PROPERTY(velvane::EditorAppsModel* editorApps READ editorApps CONSTANT)
    Q_PROPERTY(int visiblePrivateAppCount READ visiblePrivateAppCount NOTIFY readinessChanged)
    Q_PROPERTY(
        bool privateWindowsUnreachable READ privateWindowsUnreachable NOTIFY readinessChanged)

    Q_PROPERTY(velvane::CameraCheck::CameraStatus cameraStatus READ cameraStatus NOTIFY
                   cameraStatusChanged)
    Q_PROPERTY(QObject* cameraSession READ cameraSession NOTIFY cameraSessionChanged)
    Q_PROPERTY(bool mirrored READ mirrored NOTIFY mirroredChanged)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY photoChanged)
    Q_PROPERTY(QUrl photoSource READ photoSource NOTIFY photoChanged)
    Q_PROPERTY(bool flash READ flash NOTIFY flashChanged)
    Q_PROPERTY(QString activeDeviceID READ activeDeviceID NOTIFY activeDeviceIDChanged)
    Q_PROPERTY(QVariantList cameras READ cameras NOTIFY camerasChanged)

    Q_PROPERTY(double micLevel READ micLevel NOTIFY micLevelChanged)
    Q_PROPERTY(velvane::MicrophoneCheck::MicStatus micStatus READ micStatus NOTIFY micStatusChanged)
    Q_PROPERTY(velvane::EchoTest::EchoPhase echoPhase READ echoPhase NOTIFY echoPhaseChanged)

  public:
    // One entry of the camera menu.
    struct CameraEntry {
        std::string id;
        std::string name;

        bool operator==(const CameraEntry&) const = default;
    };

    ReadinessPanelModel(ReadinessCoordinator& coordinator, PreferencesStore& store,
                        Workspace& workspace, SettingsLinks& settingsLinks, MainQueue& mainQueue,
                        QObject* parent = nullptr);

    // Where the installed applications are read and sorted for the editor, away from the GUI
    // thread; while unset they are read on the spot.
    BackgroundQueue* catalogQueue = nullptr;
    // Asked for the camera list each time the camera menu opens; while unset the menu shows the
    // list last given to setCameras.
    std::function<std::vector<CameraEntry>()> availableCameras;

    static constexpr int width = 700;
    static int panelWidth() { return width; }

    QString lang() const { return lang_; }
    void setLang(const QString& lang);
    bool rightToLeft() const { return lang_ == QLatin1String("ar"); }
    QUrl brandImage() const { return brandImage_; }
    void setBrandImage(const QUrl& source);

    QString cameraReadiness() const;
    QString notificationsReadiness() const;
    QString desktopReadiness() const;
    QString privateAppsReadiness() const;
    int desktopFileCount() const { return state_.desktopFileCount; }
    int score() const { return state_.score; }
    QString risk() const;
    QVariantList issues() const;
    bool privacyModeActive() const { return state_.privacyModeActive; }
    bool desktopHidden() const { return state_.desktopHidden; }
    // The private applications with their visibility now.
    PrivateAppListModel* privateApps() { return &privateApps_; }
    // The installed applications the private-apps editor offers, filtered by its query.
    AvailableAppsModel* availableApps() { return &availableApps_; }
    // The editor's one list: the private applications, then the available ones.
    EditorAppsModel* editorApps() { return &editorApps_; }
    int visiblePrivateAppCount() const { return visiblePrivateAppCount_; }
    bool privateWindowsUnreachable() const { return state_.privateWindowsUnreachable; }

    CameraStatus cameraStatus() const { return cameraStatus_; }
    void setCameraStatus(CameraStatus status);
    // The capture session the live preview shows; the panel only passes it on.
    QObject* cameraSession() const { return cameraSession_; }
    void setCameraSession(QObject* session);
    bool mirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);
    // A new photo lights the flash; it fades 0.05 seconds later.
    void setCapturedPhoto(std::optional<QImage> photo);
    bool hasPhoto() const { return photo_.has_value(); }
    const std::optional<QImage>& capturedPhoto() const { return photo_; }
    QUrl photoSource() const;
    bool flash() const { return flash_; }
    QString activeDeviceID() const { return activeDeviceID_; }
    void setActiveDeviceID(const std::optional<std::string>& deviceID);
    QVariantList cameras() const;
    void setCameras(std::vector<CameraEntry> cameras);

    double micLevel() const { return micLevel_; }
    void setMicLevel(double level);
    MicStatus micStatus() const { return micStatus_; }
    void setMicStatus(MicStatus status);
    EchoPhase echoPhase() const { return echoPhase_; }
    void setEchoPhase(EchoPhase phase);

    Workspace& workspace() const { return workspace_; }

    // The text of the key named `keyName` in `lang`; the name itself when no key has it.
    Q_INVOKABLE QString localized(const QString& keyName, const QString& lang) const;
    // The same in the panel's own language.
    Q_INVOKABLE QString text(const QString& keyName) const { return localized(keyName, lang_); }
    // The text of the key of that name, a key that takes a count, for `count` in the panel's
    // language.
    Q_INVOKABLE QString countText(const QString& keyName, int count) const {
        return localizedCount(keyName, count, lang_);
    }
    Q_INVOKABLE QString localizedCount(const QString& keyName, int count,
                                       const QString& lang) const;

    Q_INVOKABLE void fixEverything();
    Q_INVOKABLE void hidePrivateApps();
    Q_INVOKABLE void restore();
    Q_INVOKABLE void toggleDesktop();
    Q_INVOKABLE void selectCamera(const QString& cameraID);
    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void copyPhoto();
    Q_INVOKABLE void savePhoto();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void quit();

    Q_INVOKABLE void toggleMirror();
    Q_INVOKABLE void discardPhoto();
    Q_INVOKABLE void startEcho();
    Q_INVOKABLE void reloadCameras();
    // The panel came on screen.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void openFocusSettings();
    Q_INVOKABLE void openCameraPrivacySettings();

    // Reads the installed applications afresh for the private-apps editor; with a catalog
    // queue, the list changes when they have been read.
    Q_INVOKABLE void reloadInstalledApps();
    Q_INVOKABLE void toggleTargetApp(const QString& bundleID, const QString& name);

  signals:
    // The panel's actions, for the controllers that carry them out.
    void fixEverythingRequested();
    void hidePrivateAppsRequested();
    void restoreRequested();
    void toggleDesktopRequested();
    void cameraSelected(const QString& cameraID);
    void takePhotoRequested();
    void copyPhotoRequested();
    void savePhotoRequested();
    void settingsRequested();
    void quitRequested();
    // The controls that act on the devices directly. The mirror and the photo are changed here
    // first, then the owner of the camera is told.
    void mirrorToggled(bool mirrored);
    void photoDiscarded();
    void echoRequested();

    void langChanged();
    void brandImageChanged();
    void readinessChanged();
    void cameraStatusChanged();
    void cameraSessionChanged();
    void mirroredChanged();
    void photoChanged();
    void flashChanged();
    void activeDeviceIDChanged();
    void camerasChanged();
    void micLevelChanged();
    void micStatusChanged();
    void echoPhaseChanged();

  private:
    void readState();
    void showPrivateApps();
    void setFlash(bool lit);
    QString iconSource(const std::string& bundleID) const;

    ReadinessCoordinator& coordinator_;
    PreferencesStore& store_;
    Workspace& workspace_;
    SettingsLinks& settingsLinks_;
    MainQueue& mainQueue_;
    Localizer loc_;

    QString lang_ = QStringLiteral("en");
    QUrl brandImage_;
    ReadinessState state_;
    PrivateAppListModel privateApps_;
    InstalledAppListModel installedApps_;
    AvailableAppsModel availableApps_;
    EditorAppsModel editorApps_;
    int visiblePrivateAppCount_ = 0;

    CameraStatus cameraStatus_ = CameraStatus::unavailable;
    QPointer<QObject> cameraSession_;
    bool mirrored_ = false;
    std::optional<QImage> photo_;
    int photoSerial_ = 0;
    bool flash_ = false;
    QString activeDeviceID_;
    std::vector<CameraEntry> cameras_;

    double micLevel_ = 0;
    MicStatus micStatus_ = MicStatus::unknown;
    EchoPhase echoPhase_ = EchoPhase::idle;
};

}  // namespace velvane
