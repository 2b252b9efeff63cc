#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>

#include <QtQml/qqmlregistration.h>

#include "Velvane/panel/OnboardingServices.h"
#include "core/CompatibilityResult.h"
#include "core/Localizer.h"
#include "core/OnboardingFlow.h"
#include "core/OnboardingStep.h"
#include "core/PermissionKind.h"
#include "core/PermissionStatus.h"

namespace velvane {

// The onboarding wizard's state: the step sequence, the compatibility verdict, the outcome of
// each permission request and the Desktop count, and the camera and microphone the permission
// steps show. `changed` follows every change of its own and every change of the camera's
// status and the microphone's level, so views that watch only the model redraw for those too.
class OnboardingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application gives the onboarding wizard its view model.")

    Q_PROPERTY(QString lang READ lang CONSTANT)
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT)
    Q_PROPERTY(QString step READ stepName NOTIFY changed)
    Q_PROPERTY(QString permissionKind READ permissionKindName NOTIFY changed)
    Q_PROPERTY(int progressIndex READ progressIndex NOTIFY changed)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY changed)
    Q_PROPERTY(bool compatibilityKnown READ compatibilityKnown NOTIFY changed)
    Q_PROPERTY(bool osSupported READ osSupported NOTIFY changed)
    Q_PROPERTY(bool hasCamera READ hasCamera NOTIFY changed)
    Q_PROPERTY(bool hasMicrophone READ hasMicrophone NOTIFY changed)
    Q_PROPERTY(QStringList videoAppNames READ videoAppNames NOTIFY changed)
    Q_PROPERTY(bool permissionGranted READ permissionGranted NOTIFY changed)
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY changed)
    Q_PROPERTY(int desktopFileCount READ desktopFileCount NOTIFY changed)
    Q_PROPERTY(double micLevel READ micLevel NOTIFY changed)
    Q_PROPERTY(QObject* cameraSession READ cameraSession NOTIFY changed)
    Q_PROPERTY(QUrl brandImage READ brandImage CONSTANT)
    Q_PROPERTY(QUrl wallpaper READ wallpaper CONSTANT)

  public:
    // Where the wallpaper of the wizard is bundled.
    static constexpr const char* wallpaperResource = ":/velvane/wallpaper.jpg";

    OnboardingViewModel(OnboardingServices services, QString lang, OnboardingStep startAt,
                        QObject* parent = nullptr);

    // Run by the summary's button; does nothing while unset.
    std::function<void()> onFinish;

    const OnboardingFlow& flow() const { return flow_; }
    const std::optional<CompatibilityResult>& compatibility() const { return compatibility_; }
    // A kind without an entry has not been requested.
    PermissionStatus status(PermissionKind kind) const;
    const std::map<PermissionKind, PermissionStatus>& statuses() const { return status_; }
    CameraControl& camera() const { return services_.camera; }
    MicrophoneControl& microphone() const { return services_.microphone; }

    QString lang() const { return lang_; }
    bool rightToLeft() const { return lang_ == QLatin1String("ar"); }
    QString stepName() const;
    QString permissionKindName() const;
    int progressIndex() const { return flow_.progress().index; }
    int progressTotal() const { return flow_.progress().total; }
    bool compatibilityKnown() const { return compatibility_.has_value(); }
    bool osSupported() const { return compatibility_ && compatibility_->osSupported; }
    bool hasCamera() const { return compatibility_ && compatibility_->hasCamera; }
    bool hasMicrophone() const { return compatibility_ && compatibility_->hasMicrophone; }
    QStringList videoAppNames() const;
    bool permissionGranted() const { return currentStatus() == PermissionStatus::granted; }
    bool permissionDenied() const { return currentStatus() == PermissionStatus::denied; }
    int desktopFileCount() const { return desktopFileCount_; }
    double micLevel() const { return services_.microphone.level(); }
    QObject* cameraSession() const { return services_.camera.session(); }
    QUrl brandImage() const { return brandImage_; }
    QUrl wallpaper() const;

    // The text of the localization key of that name in the wizard's language; an unknown name
    // is shown as it is.
    Q_INVOKABLE QString text(const QString& keyName) const;
    // The text of the key of that name, a key that takes a count, for `count` in the wizard's
    // language.
    Q_INVOKABLE QString countText(const QString& keyName, int count) const;
    Q_INVOKABLE void advance();
    // Asks for the access of the current permission step; its answer arrives on a later turn
    // of the main queue.
    Q_INVOKABLE void requestCurrentPermission();
    // The compatibility step appeared: probes the system the first time only.
    Q_INVOKABLE void compatibilityAppeared();
    Q_INVOKABLE void openPrivacySettings();
    Q_INVOKABLE void finish();

  signals:
    void changed();

  private:
    using Answer = void (OnboardingViewModel::*)();

    std::optional<PermissionKind> currentKind() const { return flow_.step.permissionKind(); }
    PermissionStatus currentStatus() const;
    void setStatus(PermissionKind kind, PermissionStatus status);
    // A completion that brings `answer` to a later turn of the main queue, where it runs unless
    // the view model is gone by then.
    std::function<void()> onMainQueue(Answer answer);

    void requestDesktopAccess();
    void requestMicrophoneAccess();
    void requestCameraAccess();
    void desktopAccessAnswered();
    void microphoneAccessAnswered();
    void cameraAccessAnswered();

    OnboardingServices services_;
    Localizer loc_;
    QString lang_;
    OnboardingFlow flow_;
    std::optional<CompatibilityResult> compatibility_;
    std::map<PermissionKind, PermissionStatus> status_;
    int desktopFileCount_ = 0;
    QUrl brandImage_;
};

}  // namespace velvane
