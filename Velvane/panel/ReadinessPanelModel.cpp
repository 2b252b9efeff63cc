#include "Velvane/panel/ReadinessPanelModel.h"

#include <QLocale>
#include <QMetaEnum>
#include <QVariantMap>
#include <algorithm>
#include <set>
#include <utility>

#include "Velvane/panel/BrandImage.h"
#include "Velvane/panel/PanelImageProvider.h"
#include "Velvane/privacy/AppCatalog.h"
#include "Velvane/privacy/PrivateAppsInspector.h"
#include "Velvane/readiness/NotificationChecker.h"
#include "platform/SettingsAddresses.h"

namespace velvane {

namespace {

constexpr double kFlashSeconds = 0.05;

template <typename Enum>
QString caseName(Enum value) {
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value)));
}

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

QString visibilityName(PrivateAppVisibility visibility) {
    switch (visibility) {
        case PrivateAppVisibility::visible:
            return QStringLiteral("visible");
        case PrivateAppVisibility::hidden:
            return QStringLiteral("hidden");
        case PrivateAppVisibility::notRunning:
            break;
    }
    return QStringLiteral("notRunning");
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
      brandImage_(BrandImage::source(QStringLiteral("logo")).value_or(QUrl())) {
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
        list.append(QVariantMap{{QStringLiteral("id"), fromStd(issue.id)},
                                {QStringLiteral("key"), fromView(rawValue(issue.key))},
                                {QStringLiteral("severity"), statusName(issue.severity)}});
    }
    return list;
}

QString ReadinessPanelModel::cameraStatusName() const {
    return caseName(cameraStatus_);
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

QString ReadinessPanelModel::micStatusName() const {
    return caseName(micStatus_);
}

void ReadinessPanelModel::setMicStatus(MicStatus status) {
    if (status == micStatus_) {
        return;
    }
    micStatus_ = status;
    emit micStatusChanged();
}

QString ReadinessPanelModel::echoPhaseName() const {
    return caseName(echoPhase_);
}

void ReadinessPanelModel::setEchoPhase(EchoPhase phase) {
    if (phase == echoPhase_) {
        return;
    }
    echoPhase_ = phase;
    emit echoPhaseChanged();
}

QString ReadinessPanelModel::localized(const QString& keyName, const QString& lang) const {
    const auto key = fromRawValue<LocKey>(keyName.toStdString());
    if (!key) {
        return keyName;
    }
    return fromView(loc_.string(*key, lang.toStdString()));
}

void ReadinessPanelModel::fixEverything() {
    call(onFixEverything);
}

void ReadinessPanelModel::hidePrivateApps() {
    call(onHidePrivateApps);
}

void ReadinessPanelModel::restore() {
    call(onRestore);
}

void ReadinessPanelModel::toggleDesktop() {
    call(onToggleDesktop);
}

void ReadinessPanelModel::selectCamera(const QString& cameraID) {
    if (onSelectCamera) {
        onSelectCamera(cameraID.toStdString());
    }
}

void ReadinessPanelModel::takePhoto() {
    call(onTakePhoto);
}

void ReadinessPanelModel::copyPhoto() {
    call(onCopyPhoto);
}

void ReadinessPanelModel::savePhoto() {
    call(onSavePhoto);
}

void ReadinessPanelModel::openSettings() {
    call(onOpenSettings);
}

void ReadinessPanelModel::quit() {
    call(onQuit);
}

void ReadinessPanelModel::toggleMirror() {
    setMirrored(!mirrored_);
    if (onMirroredChanged) {
        onMirroredChanged(mirrored_);
    }
}

void ReadinessPanelModel::discardPhoto() {
    setCapturedPhoto(std::nullopt);
    call(onPhotoDiscarded);
}

void ReadinessPanelModel::startEcho() {
    call(onStartEcho);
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

QVariantList ReadinessPanelModel::installedApps() const {
    QVariantList list;
    for (const CatalogEntry& entry : AppCatalog::installedApps(workspace_)) {
        list.append(QVariantMap{{QStringLiteral("bundleID"), fromStd(entry.bundleID)},
                                {QStringLiteral("name"), fromStd(entry.name)},
                                {QStringLiteral("iconSource"), iconSource(entry.bundleID)}});
    }
    return list;
}

QVariantList ReadinessPanelModel::availableEntries(const QVariantList& catalog,
                                                   const QVariantList& rows,
                                                   const QString& query) const {
    std::set<QString> current;
    for (const QVariant& row : rows) {
        current.insert(row.toMap().value(QStringLiteral("bundleID")).toString());
    }
    const QLocale locale;
    const QString needle = locale.toLower(query);
    QVariantList available;
    for (const QVariant& entry : catalog) {
        const QVariantMap fields = entry.toMap();
        if (current.contains(fields.value(QStringLiteral("bundleID")).toString())) {
            continue;
        }
        const QString name = locale.toLower(fields.value(QStringLiteral("name")).toString());
        if (!needle.isEmpty() && !name.contains(needle, Qt::CaseInsensitive)) {
            continue;
        }
        available.append(entry);
    }
    return available;
}

void ReadinessPanelModel::toggleTargetApp(const QString& bundleID, const QString& name) {
    coordinator_.toggleTargetApp(CatalogEntry{bundleID.toStdString(), name.toStdString()});
}

void ReadinessPanelModel::readState() {
    state_ = coordinator_.state();
    privateAppRows_.clear();
    visiblePrivateAppCount_ = 0;
    for (const PrivateAppRow& row :
         PrivateAppsInspector::rows(workspace_, store_.load().targetApps)) {
        if (row.visibility == PrivateAppVisibility::visible) {
            ++visiblePrivateAppCount_;
        }
        privateAppRows_.append(
            QVariantMap{{QStringLiteral("bundleID"), fromStd(row.bundleID)},
                        {QStringLiteral("name"), fromStd(row.name)},
                        {QStringLiteral("visibility"), visibilityName(row.visibility)},
                        {QStringLiteral("iconSource"), iconSource(row.bundleID)}});
    }
    emit readinessChanged();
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

void ReadinessPanelModel::call(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

}  // namespace velvane
