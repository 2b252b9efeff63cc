#include "Velvane/app/AppDelegate.h"

#include <algorithm>
#include <set>

#include "Velvane/desktop/DesktopController.h"
#include "Velvane/panel/LocalizedText.h"
#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/panel/SystemLanguage.h"

namespace velvane {

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      store_(services_.defaults),
      notifier_(services_.notificationCenter != nullptr
                    ? std::make_unique<Notifier>(*services_.notificationCenter,
                                                 services_.notificationsEnabled)
                    : nullptr),
      hotkeys_(services_.shortcuts != nullptr
                   ? std::make_unique<HotkeyManager>(*services_.shortcuts)
                   : nullptr),
      privacy_(PrivacyModeServices{
          .workspace = services_.workspace,
          .store = store_,
          .desktop = services_.desktop,
          .mainQueue = services_.mainQueue,
          .clock = services_.clock,
          .notices = notifier_.get(),
          .screenWatcherQuery = services_.screenWatcherQuery,
          .log = services_.log,
          .loginSession = services_.loginSession,
      }),
      coordinator_(store_, services_.workspace, services_.desktop),
      photos_(services_.camera, services_.saveDialog, services_.clock),
      tray_(TrayServices{
          .statusItem = services_.statusItem,
          .popover = services_.popover,
          .pointerObserver = services_.pointerObserver,
          .screens = services_.screens,
          .mainQueue = services_.mainQueue,
          .store = store_,
          .camera = services_.camera,
          .microphone = services_.microphone,
          .coordinator = coordinator_,
          .statusImageFolder = services_.statusImageFolder,
          .version = services_.version,
          .language = [this] { return currentLang(); },
          .makePanel = [this] { return makeReadinessView(); },
      }) {
    store_.onDamagedDocumentSetAside = [this](const std::string& location) {
        logLine("Velvane: preferencias dañadas, copia guardada en " + location);
    };
    connect(&privacy_, &PrivacyModeController::privacyModeChanged, this, [this] {
        tray_.updateIcon(privacy_.isActive());
        refreshReadiness();
    });
    connect(&tray_, &TrayController::onboardingRequested, this,
            [this] { showOnboardingWizard(OnboardingStep::welcome()); });
    connect(&tray_, &TrayController::settingsRequested, this, &AppDelegate::openSettings);
    connect(&tray_, &TrayController::quitRequested, this, &AppDelegate::menuQuit);
}

AppDelegate::~AppDelegate() = default;

// ---- Launch

void AppDelegate::applicationDidFinishLaunching() {
    // A tray application has no taskbar entry of its own, so there is no activation policy to
    // set; the popover window is frameless, light and closed only by the rules below.
    installReadinessProviders();
    privacy_.targetBundleIDs();
    if (notifier_) {
        notifier_->languageProvider = [self = QPointer(this)] {
            return self ? self->currentLang() : std::string("en");
        };
    }
    privacy_.resumePrivacyMode();
    tray_.createIcon(privacy_.isActive());
    tray_.installMonitors();
    privacy_.observeReappearingApps();
    startShortcut();
    setupNotices();
    privacy_.startShareDetection();
    tray_.schedulePanelPreparation();
}

void AppDelegate::startShortcut() {
    if (!hotkeys_) {
        return;
    }
    hotkeys_->onToggle = [privacy = QPointer(&privacy_)] {
        if (privacy) {
            privacy->toggleModeFromHotkey();
        }
    };
    hotkeys_->start();
}

// ---- The notices' answers

void AppDelegate::setupNotices() {
    if (notifier_ && notifier_->enabled()) {
        notifier_->registerCategories();
    } else {
        logLine("Velvane: notificaciones desactivadas (sin bundle)");
    }
    if (notifier_) {
        connect(notifier_.get(), &Notifier::undoRequested, &privacy_, &PrivacyModeController::undo);
        connect(notifier_.get(), &Notifier::revealRequested, &privacy_,
                &PrivacyModeController::reveal);
    }
}

void AppDelegate::installReadinessProviders() {
    const QPointer self(this);
    coordinator().isPrivacyModeActive = [self] { return self && self->privacy_.isActive(); };
    coordinator().cameraReadinessProvider = [self]() -> ReadinessVerdict {
        if (!self || !self->store_.load().showCameraPreview) {
            return {};
        }
        const CameraStatus status = self->services_.camera.status();
        return {status != CameraStatus::unavailable, status == CameraStatus::available};
    };
    coordinator().micReadinessProvider = [self]() -> ReadinessVerdict {
        if (!self || !self->store_.load().showMicrophoneCheck) {
            return {};
        }
        return {true, self->services_.microphone.isAuthorized()};
    };
    // The cameras are listed away from the GUI thread, so the camera's status may come after
    // the panel's refresh: its row follows it while the panel is shown.
    services_.camera.observeChanges(this, [self] {
        if (self && self->services_.popover.isShown()) {
            self->coordinator().refresh();
        }
    });
}

void AppDelegate::logLine(const std::string& line) const {
    if (services_.log != nullptr) {
        services_.log->write(line);
    }
}

// ---- The panel's actions

void AppDelegate::toggleDesktop() {
    DesktopController::setIconsHidden(!DesktopController::iconsHidden(services_.desktop),
                                      services_.desktop);
    coordinator().refresh();
}

void AppDelegate::selectCamera(const std::string& cameraID) {
    Preferences preferences = store_.load();
    preferences.selectedCameraID = cameraID;
    store_.save(preferences);
    services_.camera.start(cameraID);
}

void AppDelegate::refreshReadiness() {
    privacy_.targetBundleIDs();
    coordinator().refresh();
    services_.mainQueue.after(secondRefreshDelay, this, [this] { coordinator().refresh(); });
}

// ---- The menu's entries

void AppDelegate::menuQuit() {
    // Nothing is undone on the way out: what privacy mode hid stays hidden.
    services_.terminate();
}

void AppDelegate::openSettings() {
    tray_.closePopoverIfShown();
    if (!settingsWindow_) {
        if (!services_.makeSettingsWindow) {
            return;
        }
        settingsWindow_ = services_.makeSettingsWindow(settingsModel());
    }
    settingsWindow_->setTitle(
        QStringLiteral("Velvane \u2014 ") +
        LocalizedText::fromUtf8(loc_.string(LocKey::settings, currentLang())));
    settingsWindow_->present();
}

SettingsModel& AppDelegate::settingsModel() {
    if (!settingsModel_) {
        settingsModel_ = std::make_unique<SettingsModel>(store_, services_.loginItems,
                                                         services_.log, &services_.settingsLinks);
    }
    return *settingsModel_;
}

// ---- The panel

std::unique_ptr<ReadinessPanelModel> AppDelegate::makeReadinessView() {
    auto panel = std::make_unique<ReadinessPanelModel>(
        coordinator(), store_, services_.workspace, services_.settingsLinks, services_.mainQueue);
    panel->catalogQueue = services_.catalogQueue;
    panel->setLang(LocalizedText::fromUtf8(currentLang()));
    ReadinessPanelModel* view = panel.get();
    connect(view, &ReadinessPanelModel::fixEverythingRequested, &privacy_,
            &PrivacyModeController::fixEverything);
    connect(view, &ReadinessPanelModel::hidePrivateAppsRequested, &privacy_,
            &PrivacyModeController::hidePrivateApps);
    connect(view, &ReadinessPanelModel::restoreRequested, &privacy_,
            &PrivacyModeController::restore);
    connect(view, &ReadinessPanelModel::toggleDesktopRequested, this, &AppDelegate::toggleDesktop);
    connect(view, &ReadinessPanelModel::cameraSelected, this,
            [this](const QString& cameraID) { selectCamera(cameraID.toStdString()); });
    connect(view, &ReadinessPanelModel::takePhotoRequested, this,
            [this] { services_.camera.capture(); });
    connect(view, &ReadinessPanelModel::copyPhotoRequested, this, [this] { photos_.copyPhoto(); });
    connect(view, &ReadinessPanelModel::savePhotoRequested, this,
            [this] { photos_.saveCapturedPhoto(); });
    connect(view, &ReadinessPanelModel::settingsRequested, this, &AppDelegate::openSettings);
    connect(view, &ReadinessPanelModel::quitRequested, this, [this] { services_.terminate(); });
    return panel;
}

// ---- The onboarding wizard

void AppDelegate::showOnboardingWizard(OnboardingStep startAt) {
    tray_.closePopoverIfShown();
    if (onboardingWC_) {
        onboardingWC_->show();
        return;
    }
    auto viewModel = std::make_unique<OnboardingViewModel>(
        OnboardingServices{
            .camera = services_.camera,
            .microphone = services_.microphone,
            .desktop = services_.desktop,
            .compatibility = services_.compatibility,
            .settingsLinks = services_.settingsLinks,
            .mainQueue = services_.mainQueue,
        },
        LocalizedText::fromUtf8(currentLang()), startAt);
    onboardingWC_ = std::make_unique<OnboardingWindowController>(
        std::move(viewModel), services_.makeWizardWindow, store_);
    connect(onboardingWC_.get(), &OnboardingWindowController::onboardingFinished, this,
            &AppDelegate::onboardingFinished);
    onboardingWC_->show();
}

void AppDelegate::onboardingFinished() {
    if (notifier_ && notifier_->enabled()) {
        notifier_->requestAuthorization([] {});
    }
    services_.mainQueue.after(0, this, [this] { onboardingWC_.reset(); });
    coordinator().refresh();
    services_.mainQueue.after(popoverAfterOnboardingDelay, this, [this] { tray_.togglePopover(); });
}

// ---- Language

std::string AppDelegate::currentLang() const {
    return Localizer::resolve(store_.load().language, SystemLanguage::code());
}

}  // namespace velvane
