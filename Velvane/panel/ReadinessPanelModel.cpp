#include "Velvane/panel/ReadinessPanelModel.h"

#include <QVariantMap>
#include <algorithm>
#include <set>
#include <utility>

#include "Velvane/panel/BrandImage.h"
#include "Velvane/panel/LocalizedText.h"
#include "Velvane/panel/PanelImageProvider.h"
#include "Velvane/privacy/AppCatalog.h"
#include "Velvane/privacy/PrivateAppsInspector.h"
#include "Velvane/readiness/NotificationChecker.h"
#include "platform/SettingsAddresses.h"

namespace velvane {

namespace {

constexpr double kFlashSeconds = 0.05;

QString statusName(ReadinessStatus status) {
    switch (status) {
        case ReadinessStatus::ok:
            return QStringLiteral("ok");
        case ReadinessStatus::warning:
            return QStringLiteral("warning");
        case ReadinessStatus::danger:
            return QStringLiteral("danger");
        case ReadinessStatus::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ReadinessPanelModel::ReadinessPanelModel(ReadinessCoordinator& coordinator, PreferencesStore& store,
                                         Workspace& workspace, SettingsLinks& settingsLinks,
                                         MainQueue& mainQueue, QObject* parent)
    : QObject(parent),
      coordinator_(coordinator),
      store_(store),
      workspace_(workspace),
      settingsLinks_(settingsLinks),
      mainQueue_(mainQueue),
      brandImage_(BrandImage::source(QStringLiteral("logo")).value_or(QUrl())),
      privateApps_([this](const std::string& bundleID) { return iconSource(bundleID); }, this),
      installedApps_([this](const std::string& bundleID) { return iconSource(bundleID); }, this),
      availableApps_(this),
      editorApps_(this) {
    availableApps_.setSourceModel(&installedApps_);
    editorApps_.addSourceModel(&privateApps_);
    editorApps_.addSourceModel(&availableApps_);
    connect(&coordinator_, &ReadinessCoordinator::stateChanged, this,
            &ReadinessPanelModel::readState);
    readState();
}

void ReadinessPanelModel::setLang(const QString& lang) {
    if (lang == lang_) {
        return;
    }
    lang_ = lang;
    emit langChanged();
}

void ReadinessPanelModel::setBrandImage(const QUrl& source) {
    if (source == brandImage_) {
        return;
    }
    brandImage_ = source;
    emit brandImageChanged();
}

QString ReadinessPanelModel::cameraReadiness() const {
    return statusName(state_.camera);
}

QString ReadinessPanelModel::notificationsReadiness() const {
    return statusName(state_.notifications);
}

QString ReadinessPanelModel::desktopReadiness() const {
    return statusName(state_.desktop);
}

QString ReadinessPanelModel::privateAppsReadiness() const {
    return statusName(state_.privateApps);
}

QString ReadinessPanelModel::risk() const {
    switch (state_.risk) {
        case RiskLevel::low:
            return QStringLiteral("low");
        case RiskLevel::medium:
            return QStringLiteral("medium");
        case RiskLevel::high:
            return QStringLiteral("high");
        case RiskLevel::veryHigh:
            break;
    }
    return QStringLiteral("veryHigh");
}

QVariantList ReadinessPanelModel::issues() const {
    QVariantList list;
    for (const ReadinessIssue& issue : state_.issues) {
        list.append(
            QVariantMap{{QStringLiteral("id"), fromStd(issue.id)},
                        {QStringLiteral("key"), LocalizedText::fromUtf8(rawValue(issue.key))},
                        {QStringLiteral("severity"), statusName(issue.severity)}});
    }
    return list;
}

void ReadinessPanelModel::setCameraStatus(CameraStatus status) {
    if (status == cameraStatus_) {
        return;
    }
    cameraStatus_ = status;
    emit cameraStatusChanged();
}

void ReadinessPanelModel::setCameraSession(QObject* session) {
    if (session == cameraSession_) {
        return;
    }
    cameraSession_ = session;
    emit cameraSessionChanged();
}

void ReadinessPanelModel::setMirrored(bool mirrored) {
    if (mirrored == mirrored_) {
        return;
    }
    mirrored_ = mirrored;
    emit mirroredChanged();
}

void ReadinessPanelModel::setCapturedPhoto(std::optional<QImage> photo) {
    const bool arrived = !photo_.has_value() && photo.has_value();
    if (!photo_ && !photo) {
        return;
    }
    photo_ = std::move(photo);
    ++photoSerial_;
    emit photoChanged();
    if (arrived) {
        setFlash(true);
        mainQueue_.after(kFlashSeconds, this, [this] { setFlash(false); });
    }
}

QUrl ReadinessPanelModel::photoSource() const {
    return photo_ ? PanelImageProvider::photoUrl(photoSerial_) : QUrl();
}

void ReadinessPanelModel::setActiveDeviceID(const std::optional<std::string>& deviceID) {
    const QString id = deviceID ? fromStd(*deviceID) : QString();
    if (id == activeDeviceID_) {
        return;
    }
    activeDeviceID_ = id;
    emit activeDeviceIDChanged();
}

QVariantList ReadinessPanelModel::cameras() const {
    QVariantList list;
    for (const CameraEntry& camera : cameras_) {
        list.append(QVariantMap{{QStringLiteral("id"), fromStd(camera.id)},
                                {QStringLiteral("name"), fromStd(camera.name)}});
    }
    return list;
}

void ReadinessPanelModel::setCameras(std::vector<CameraEntry> cameras) {
    if (cameras == cameras_) {
        return;
    }
    cameras_ = std::move(cameras);
    emit camerasChanged();
}

void ReadinessPanelModel::setMicLevel(double level) {
    const double clamped = std::clamp(level, 0.0, 1.0);
    if (clamped == micLevel_) {
        return;
    }
    micLevel_ = clamped;
    emit micLevelChanged();
}

void ReadinessPanelModel::setMicStatus(MicStatus status) {
    if (status == micStatus_) {
        return;
    }
    micStatus_ = status;
    emit micStatusChanged();
}

void ReadinessPanelModel::setEchoPhase(EchoPhase phase) {
    if (phase == echoPhase_) {
        return;
    }
    echoPhase_ = phase;
    emit echoPhaseChanged();
}

QString ReadinessPanelModel::localized(const QString& keyName, const QString& lang) const {
    return LocalizedText::named(loc_, keyName, lang);
}

QString ReadinessPanelModel::localizedCount(const QString& keyName, int count,
                                            const QString& lang) const {
    return LocalizedText::namedCount(loc_, keyName, count, lang);
}

void ReadinessPanelModel::fixEverything() {
    emit fixEverythingRequested();
}

void ReadinessPanelModel::hidePrivateApps() {
    emit hidePrivateAppsRequested();
}

void ReadinessPanelModel::restore() {
    emit restoreRequested();
}

void ReadinessPanelModel::toggleDesktop() {
    emit toggleDesktopRequested();
}

void ReadinessPanelModel::selectCamera(const QString& cameraID) {
    emit cameraSelected(cameraID);
}

void ReadinessPanelModel::takePhoto() {
    emit takePhotoRequested();
}

void ReadinessPanelModel::copyPhoto() {
    emit copyPhotoRequested();
}

void ReadinessPanelModel::savePhoto() {
    emit savePhotoRequested();
}

void ReadinessPanelModel::openSettings() {
    emit settingsRequested();
}

void ReadinessPanelModel::quit() {
    emit quitRequested();
}

void ReadinessPanelModel::toggleMirror() {
    setMirrored(!mirrored_);
    emit mirrorToggled(mirrored_);
}

void ReadinessPanelModel::discardPhoto() {
    setCapturedPhoto(std::nullopt);
    emit photoDiscarded();
}

void ReadinessPanelModel::startEcho() {
    emit echoRequested();
}

void ReadinessPanelModel::reloadCameras() {
    if (availableCameras) {
        setCameras(availableCameras());
    }
}

void ReadinessPanelModel::appeared() {
    coordinator_.refresh();
}

void ReadinessPanelModel::openFocusSettings() {
    NotificationChecker::openFocusSettings(settingsLinks_);
}

void ReadinessPanelModel::openCameraPrivacySettings() {
    settingsLinks_.open(SettingsAddresses::cameraPrivacy);
}

void ReadinessPanelModel::reloadInstalledApps() {
    if (catalogQueue == nullptr) {
        installedApps_.setEntries(AppCatalog::installedApps(workspace_));
        return;
    }
    const QPointer self(this);
    Workspace* workspace = &workspace_;
    MainQueue* mainQueue = &mainQueue_;
    catalogQueue->async([self, workspace, mainQueue] {
        auto entries = AppCatalog::installedApps(*workspace);
        mainQueue->after(0, nullptr, [self, entries = std::move(entries)]() mutable {
            if (self) {
                self->installedApps_.setEntries(std::move(entries));
            }
        });
    });
}

void ReadinessPanelModel::toggleTargetApp(const QString& bundleID, const QString& name) {
    coordinator_.toggleTargetApp(CatalogEntry{bundleID.toStdString(), name.toStdString()});
}

void ReadinessPanelModel::readState() {
    state_ = coordinator_.state();
    showPrivateApps();
    emit readinessChanged();
}

void ReadinessPanelModel::showPrivateApps() {
    std::vector<PrivateAppRow> rows =
        PrivateAppsInspector::rows(workspace_, store_.load().targetApps);
    visiblePrivateAppCount_ =
        static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const PrivateAppRow& row) {
            return row.visibility == PrivateAppVisibility::visible;
        }));
    // Nothing else to do for rows as they are: a long list would be walked again for nothing.
    if (rows == privateApps_.rows()) {
        return;
    }
    std::set<QString> bundleIDs;
    for (const PrivateAppRow& row : rows) {
        bundleIDs.insert(fromStd(row.bundleID));
    }
    privateApps_.setRows(std::move(rows));
    availableApps_.setPrivateBundleIDs(std::move(bundleIDs));
}

void ReadinessPanelModel::setFlash(bool lit) {
    if (lit == flash_) {
        return;
    }
    flash_ = lit;
    emit flashChanged();
}

QString ReadinessPanelModel::iconSource(const std::string& bundleID) const {
    if (!AppCatalog::icon(workspace_, bundleID)) {
        return {};
    }
    return PanelImageProvider::appIconUrl(bundleID).toString();
}

}  // namespace velvane
