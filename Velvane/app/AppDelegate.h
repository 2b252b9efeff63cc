#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Velvane/app/AppServices.h"
#include "Velvane/notifications/Notifier.h"
#include "Velvane/privacy/PrivacyModeController.h"
#include "Velvane/readiness/ReadinessCoordinator.h"
#include "Velvane/shell/HotkeyManager.h"
#include "Velvane/shell/OnboardingWindowController.h"
#include "Velvane/shell/PhotoActions.h"
#include "Velvane/shell/TrayController.h"
#include "core/Localizer.h"
#include "core/OnboardingStep.h"
#include "core/PreferencesStore.h"

namespace velvane {

class ReadinessPanelModel;
class SettingsModel;
class SettingsWindow;

// The spine of the application: owns the long-lived objects and the controllers, wires them
// together at launch and carries out the panel's remaining actions, the settings window, the
// wizard and the photo.
class AppDelegate : public QObject {
    Q_OBJECT

  public:
    static constexpr double secondRefreshDelay = 0.4;
    static constexpr double popoverAfterOnboardingDelay = 0.2;
    static constexpr double panelPreparationDelay = TrayController::panelPreparationDelay;

    explicit AppDelegate(AppServices services, QObject* parent = nullptr);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate() override;

    void applicationDidFinishLaunching();

    void menuQuit();
    void openSettings();
    // Another start of the application asked this instance to show itself.
    void activateFromOutside() { tray_.activateFromOutside(); }
    // The global shortcut, or another start asking for it: privacy mode on or off.
    void toggleModeFromHotkey() { privacy_.toggleModeFromHotkey(); }

    bool isPrivacyModeActive() const { return privacy_.isActive(); }
    PrivacyModeController& privacy() { return privacy_; }
    ReadinessCoordinator& coordinator() { return coordinator_; }
    // The settings window's model, made on first use and kept for the run.
    SettingsModel& settingsModel();
    // The onboarding wizard's controller, from its first showing until onboarding is done.
    OnboardingWindowController* onboardingWindowController() const { return onboardingWC_.get(); }

  private:
    void installReadinessProviders();
    void startShortcut();
    void logLine(const std::string& line) const;

    // The notices and their answers.
    void setupNotices();

    // The readiness panel's actions.
    void toggleDesktop();
    void selectCamera(const std::string& cameraID);
    void refreshReadiness();

    // A new readiness panel whose actions reach their controllers.
    std::unique_ptr<ReadinessPanelModel> makeReadinessView();

    // The onboarding wizard.
    void showOnboardingWizard(OnboardingStep startAt);
    void onboardingFinished();

    std::string currentLang() const;

    AppServices services_;
    PreferencesStore store_;
    std::unique_ptr<SettingsModel> settingsModel_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<HotkeyManager> hotkeys_;
    PrivacyModeController privacy_;
    ReadinessCoordinator coordinator_;
    PhotoActions photos_;
    TrayController tray_;
    std::unique_ptr<OnboardingWindowController> onboardingWC_;
    Localizer loc_;
};

}  // namespace velvane
