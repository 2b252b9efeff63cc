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
#include "Velvane/shell/KeyDownMonitor.h"
#include "Velvane/shell/OnboardingWindowController.h"
#include "Velvane/shell/StatusItemEvent.h"
#include "core/Localizer.h"
#include "core/OnboardingStep.h"
#include "core/PreferencesStore.h"

namespace velvane {

class ReadinessPanelModel;
class SettingsModel;
class SettingsWindow;

// The spine of the application: owns the long-lived objects, wires them together at launch
// and carries out the tray's, the popover's and the panel's actions; privacy mode's are the
// privacy-mode controller's.
class AppDelegate : public QObject {
    Q_OBJECT

  public:
    static constexpr int popoverWidth = 700;
    static constexpr int popoverMaximumHeight = 618;
    static constexpr int popoverScreenMargin = 8;
    static constexpr int statusImageSize = 18;
    static constexpr double secondRefreshDelay = 0.4;
    static constexpr double outsideClickDelay = 0.12;
    static constexpr double popoverAfterOnboardingDelay = 0.2;
    // The next panel is built this long after the launch and after each closing (once the icon
    // is shown and the closing is drawn), so that a click only shows it.
    static constexpr double panelPreparationDelay = 0.1;

    explicit AppDelegate(AppServices services, QObject* parent = nullptr);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate() override;

    void applicationDidFinishLaunching();

    // The status item's action.
    void statusItemClicked(std::optional<StatusItemEvent> event);
    void togglePopover();
    void menuOpen();
    void menuQuit();
    void openSettings();
    void popoverDidClose();
    // Another start of the application asked this instance to show itself.
    void activateFromOutside();
    // The global shortcut, or another start asking for it: privacy mode on or off.
    void toggleModeFromHotkey() { privacy_.toggleModeFromHotkey(); }

    bool isPrivacyModeActive() const { return privacy_.isActive(); }
    PrivacyModeController& privacy() { return privacy_; }
    ReadinessCoordinator& coordinator();
    // The settings window's model, made on first use and kept for the run.
    SettingsModel& settingsModel();
    // The onboarding wizard's controller, from its first showing until onboarding is done.
    OnboardingWindowController* onboardingWindowController() const { return onboardingWC_.get(); }

  private:
    // Runs the operation unless the delegate is gone by then.
    std::function<void()> guarded(void (AppDelegate::*operation)());
    void installReadinessProviders();
    void installMonitors();
    void startShortcut();
    void logLine(const std::string& line) const;

    // The notices and their answers.
    void setupNotices();

    // The readiness panel's actions.
    void toggleDesktop();
    void selectCamera(const std::string& cameraID);
    void copyPhoto();
    void saveCapturedPhoto();
    void savePhoto(QByteArray data);
    void refreshReadiness();

    // The status item, its menu and the popover.
    void updateIcon();
    std::optional<QIcon> statusImage(const QString& name) const;
    void showStatusMenu();
    std::unique_ptr<ReadinessPanelModel> makeReadinessView();
    void schedulePanelPreparation();
    void preparePanelAhead();
    void loadNewPanel();
    ReadinessPanelModel& takePreparedPanel();
    int popoverHeight() const;
    void closePopoverIfShown();
    void handleOutsideClick();
    bool isOnPanel(QPoint location) const;
    QPoint popoverAnchor() const;
    bool handleKeyDown(int key);

    // The onboarding wizard.
    void showOnboardingWizard(OnboardingStep startAt);
    void finishOnboarding();

    std::string currentLang() const;

    AppServices services_;
    PreferencesStore store_;
    std::unique_ptr<SettingsModel> settingsModel_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<HotkeyManager> hotkeys_;
    PrivacyModeController privacy_;
    std::unique_ptr<ReadinessCoordinator> coordinator_;
    std::unique_ptr<OnboardingWindowController> onboardingWC_;
    // The panel the popover holds for its next opening; the popover owns it.
    QPointer<ReadinessPanelModel> preparedPanel_;
    KeyDownMonitor escMonitor_;
    Localizer loc_;
};

}  // namespace velvane
