#include "Velvane/panel/OnboardingViewModel.h"

#include <QImageReader>
#include <QPointer>

#include "Velvane/desktop/DesktopChecker.h"
#include "Velvane/panel/BrandImage.h"
#include "Velvane/panel/LocalizedText.h"
#include "Velvane/readiness/CompatibilityProbe.h"
#include "core/LocKey.h"
#include "core/RawValue.h"
#include "platform/SettingsAddresses.h"

namespace velvane {

namespace {

const char* nameOf(OnboardingStep::Case stepCase) {
    switch (stepCase) {
        case OnboardingStep::Case::welcome:
            return "welcome";
        case OnboardingStep::Case::compatibility:
            return "compatibility";
        case OnboardingStep::Case::permission:
            return "permission";
        case OnboardingStep::Case::summary:
            return "summary";
    }
    return "welcome";
}

bool refusedByTheSystem(AudioAuthorizationStatus status) {
    return status == AudioAuthorizationStatus::restricted ||
           status == AudioAuthorizationStatus::denied;
}

}  // namespace

OnboardingViewModel::OnboardingViewModel(OnboardingServices services, QString lang,
                                         OnboardingStep startAt, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      lang_(std::move(lang)),
      flow_(startAt),
      brandImage_(BrandImage::source(QStringLiteral("logo")).value_or(QUrl())) {
    services_.camera.observeChanges(this, [this] { emit changed(); });
    services_.microphone.observeChanges(this, [this] { emit changed(); });
}

PermissionStatus OnboardingViewModel::status(PermissionKind kind) const {
    const auto entry = status_.find(kind);
    return entry == status_.end() ? PermissionStatus::notRequested : entry->second;
}

PermissionStatus OnboardingViewModel::currentStatus() const {
    const std::optional<PermissionKind> kind = currentKind();
    return kind ? status(*kind) : PermissionStatus::notRequested;
}

QString OnboardingViewModel::stepName() const {
    return QLatin1String(nameOf(flow_.step.stepCase()));
}

QString OnboardingViewModel::permissionKindName() const {
    return LocalizedText::fromUtf8(rawValue(currentKind().value_or(PermissionKind::desktop)));
}

QStringList OnboardingViewModel::videoAppNames() const {
    QStringList names;
    if (compatibility_) {
        for (const std::string& name : compatibility_->videoAppNames) {
            names.append(QString::fromStdString(name));
        }
    }
    return names;
}

// Looked up once: the bundled resources do not change while the application runs.
QUrl OnboardingViewModel::wallpaper() const {
    static const QUrl source = [] {
        const QString path = QLatin1String(wallpaperResource);
        QImageReader reader(path);
        return reader.read().isNull() ? QUrl() : QUrl(QStringLiteral("qrc") + path);
    }();
    return source;
}

QString OnboardingViewModel::text(const QString& keyName) const {
    return LocalizedText::named(loc_, keyName, lang_);
}

QString OnboardingViewModel::countText(const QString& keyName, int count) const {
    return LocalizedText::namedCount(loc_, keyName, count, lang_);
}

void OnboardingViewModel::advance() {
    flow_.advance();
    emit changed();
}

void OnboardingViewModel::compatibilityAppeared() {
    if (compatibility_) {
        return;
    }
    compatibility_ = CompatibilityProbe::run(services_.compatibility);
    emit changed();
}

void OnboardingViewModel::openPrivacySettings() {
    services_.settingsLinks.open(SettingsAddresses::privacyAndSecurity);
}

void OnboardingViewModel::finish() {
    if (onFinish) {
        onFinish();
    }
}

void OnboardingViewModel::setStatus(PermissionKind kind, PermissionStatus status) {
    status_[kind] = status;
    emit changed();
}

// ---- Permission requests

void OnboardingViewModel::requestCurrentPermission() {
    const std::optional<PermissionKind> kind = currentKind();
    if (!kind) {
        return;
    }
    switch (*kind) {
        case PermissionKind::desktop:
            requestDesktopAccess();
            break;
        case PermissionKind::microphone:
            requestMicrophoneAccess();
            break;
        case PermissionKind::camera:
            requestCameraAccess();
            break;
    }
}

std::function<void()> OnboardingViewModel::onMainQueue(Answer answer) {
    return [self = QPointer(this), answer] {
        if (!self) {
            return;
        }
        self->services_.mainQueue.after(0, self, [self, answer] {
            if (self) {
                (self.data()->*answer)();
            }
        });
    };
}

void OnboardingViewModel::requestDesktopAccess() {
    DesktopChecker::requestAccess(services_.desktop, this,
                                  onMainQueue(&OnboardingViewModel::desktopAccessAnswered));
}

// Whatever the user answered, the step counts as granted.
void OnboardingViewModel::desktopAccessAnswered() {
    desktopFileCount_ = DesktopChecker::check(services_.desktop).fileCount;
    setStatus(PermissionKind::desktop, PermissionStatus::granted);
}

void OnboardingViewModel::requestMicrophoneAccess() {
    auto completion = onMainQueue(&OnboardingViewModel::microphoneAccessAnswered);
    if (services_.microphone.authorizationStatus() == AudioAuthorizationStatus::notDetermined) {
        services_.microphone.requestPermission(std::move(completion));
    } else {
        completion();
    }
}

// The monitor runs either way and reports its own status; only a refusal by the system counts
// as denied.
void OnboardingViewModel::microphoneAccessAnswered() {
    services_.microphone.start();
    const bool refused = refusedByTheSystem(services_.microphone.authorizationStatus());
    setStatus(PermissionKind::microphone,
              refused ? PermissionStatus::denied : PermissionStatus::granted);
}

void OnboardingViewModel::requestCameraAccess() {
    auto completion = onMainQueue(&OnboardingViewModel::cameraAccessAnswered);
    if (services_.camera.authorizationStatus() == CameraAuthorizationStatus::notDetermined) {
        services_.camera.requestPermission(std::move(completion));
    } else {
        completion();
    }
}

void OnboardingViewModel::cameraAccessAnswered() {
    const bool authorized =
        services_.camera.authorizationStatus() == CameraAuthorizationStatus::authorized;
    setStatus(PermissionKind::camera,
              authorized ? PermissionStatus::granted : PermissionStatus::denied);
    if (authorized) {
        services_.camera.start(std::nullopt);
    }
}

}  // namespace velvane
