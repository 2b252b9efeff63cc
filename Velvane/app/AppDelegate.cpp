#include "Velvane/app/AppDelegate.h"

#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <set>

#include "Velvane/desktop/DesktopController.h"
#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/panel/SystemLanguage.h"
#include "Velvane/shell/PopoverPlacement.h"

namespace velvane {

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString photoFileName(std::chrono::system_clock::time_point now) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return QStringLiteral("Velvane ") +
           QDateTime::fromMSecsSinceEpoch(milliseconds)
               .toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) +
           QStringLiteral(".jpg");
}

}  // namespace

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
      escMonitor_([this](int key) { return handleKeyDown(key); }) {
    store_.onDamagedDocumentSetAside = [this](const std::string& location) {
        logLine("Velvane: preferencias dañadas, copia guardada en " + location);
    };
    connect(&privacy_, &PrivacyModeController::privacyModeChanged, this, [this] {
        updateIcon();
        refreshReadiness();
    });
}

AppDelegate::~AppDelegate() = default;

ReadinessCoordinator& AppDelegate::coordinator() {
    if (!coordinator_) {
        coordinator_ =
            std::make_unique<ReadinessCoordinator>(store_, services_.workspace, services_.desktop);
    }
    return *coordinator_;
}

std::function<void()> AppDelegate::guarded(void (AppDelegate::*operation)()) {
    return [self = QPointer(this), operation] {
        if (self) {
            (self->*operation)();
        }
    };
}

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
    services_.popover.setClosedHandler([self = QPointer(this)] {
        if (self) {
            self->popoverDidClose();
        }
    });
    services_.statusItem.create([self = QPointer(this)](std::optional<StatusItemEvent> event) {
        if (self) {
            self->statusItemClicked(event);
        }
    });
    updateIcon();
    installMonitors();
    privacy_.observeReappearingApps();
    startShortcut();
    setupNotices();
    privacy_.startShareDetection();
    schedulePanelPreparation();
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
        notifier_->onUndo = [privacy = QPointer(&privacy_)] {
            if (privacy) {
                privacy->undo();
            }
        };
        notifier_->onReveal = [privacy = QPointer(&privacy_)](const std::string& bundleID) {
            if (privacy) {
                privacy->reveal(bundleID);
            }
        };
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

void AppDelegate::installMonitors() {
    const QPointer self(this);
    services_.pointerObserver.start([self](GlobalPointerObserver::Button) {
        if (self) {
            self->handleOutsideClick();
        }
    });
    escMonitor_.install();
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

void AppDelegate::copyPhoto() {
    const std::optional<QByteArray> data = services_.camera.capturedData();
    if (!data) {
        return;
    }
    const QImage image = QImage::fromData(*data);
    if (image.isNull()) {
        return;
    }
    // Setting the image replaces everything the clipboard held.
    QGuiApplication::clipboard()->setImage(image);
    services_.camera.clearCapturedPhoto();
}

void AppDelegate::saveCapturedPhoto() {
    const std::optional<QByteArray> data = services_.camera.capturedData();
    if (!data) {
        return;
    }
    savePhoto(*data);
    services_.camera.clearCapturedPhoto();
}

void AppDelegate::savePhoto(QByteArray data) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    services_.saveDialog.chooseJpegFile(
        photoFileName(services_.clock.wallClock()), folder,
        [data = std::move(data)](std::optional<QString> path) {
            if (!path) {
                return;
            }
            // Written beside the target and renamed over it, so a failed write leaves any
            // file there as it was. Errors are not reported.
            QSaveFile file(*path);
            if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size()) {
                file.commit();
            }
        });
}

void AppDelegate::refreshReadiness() {
    privacy_.targetBundleIDs();
    coordinator().refresh();
    services_.mainQueue.after(secondRefreshDelay, this, [this] { coordinator().refresh(); });
}

// ---- The status item and its menu

void AppDelegate::updateIcon() {
    const bool active = privacy_.isActive();
    const QString name = active ? QStringLiteral("close") : QStringLiteral("open");
    if (const std::optional<QIcon> image = statusImage(name)) {
        services_.statusItem.setImage({name, *image});
        return;
    }
    // Icon themes name these symbols after the freedesktop actions.
    const QString symbol = active ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    const QString themeName =
        active ? QStringLiteral("view-conceal-symbolic") : QStringLiteral("view-reveal-symbolic");
    services_.statusItem.setImage({symbol, QIcon::fromTheme(symbol, QIcon::fromTheme(themeName))});
}

std::optional<QIcon> AppDelegate::statusImage(const QString& name) const {
    const QString path =
        services_.statusImageFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    QIcon icon(path);
    if (icon.pixmap(statusImageSize, statusImageSize).isNull()) {
        return std::nullopt;
    }
    // A mask image: the panel tints it to suit its own colours.
    icon.setIsMask(true);
    return icon;
}

void AppDelegate::statusItemClicked(std::optional<StatusItemEvent> event) {
    const bool wantsMenu =
        event && (event->kind == StatusItemEvent::Kind::rightMouseUp || event->controlHeld);
    if (wantsMenu) {
        showStatusMenu();
    } else {
        togglePopover();
    }
}

void AppDelegate::showStatusMenu() {
    closePopoverIfShown();
    const std::string lang = currentLang();
    const QString version = services_.version.isEmpty() ? QStringLiteral("?") : services_.version;
    services_.statusItem.popUpMenu({
        {QStringLiteral("Velvane ") + version, {}},
        StatusMenuEntry::separator(),
        {text(loc_.string(LocKey::open, lang)), guarded(&AppDelegate::menuOpen)},
        {text(loc_.string(LocKey::settings, lang)), guarded(&AppDelegate::openSettings)},
        StatusMenuEntry::separator(),
        {text(loc_.string(LocKey::quit, lang)), guarded(&AppDelegate::menuQuit)},
    });
}

void AppDelegate::menuOpen() {
    togglePopover();
}

void AppDelegate::menuQuit() {
    // Nothing is undone on the way out: what privacy mode hid stays hidden.
    services_.terminate();
}

void AppDelegate::openSettings() {
    closePopoverIfShown();
    if (!settingsWindow_) {
        if (!services_.makeSettingsWindow) {
            return;
        }
        settingsWindow_ = services_.makeSettingsWindow(settingsModel());
    }
    settingsWindow_->setTitle(QStringLiteral("Velvane \u2014 ") +
                              text(loc_.string(LocKey::settings, currentLang())));
    settingsWindow_->present();
}

SettingsModel& AppDelegate::settingsModel() {
    if (!settingsModel_) {
        settingsModel_ = std::make_unique<SettingsModel>(store_, services_.loginItems,
                                                         services_.log, &services_.settingsLinks);
    }
    return *settingsModel_;
}

void AppDelegate::activateFromOutside() {
    if (services_.popover.isShown()) {
        services_.popover.makeKey();
    } else {
        togglePopover();
    }
}

// ---- The popover

void AppDelegate::togglePopover() {
    if (!services_.statusItem.hasButton()) {
        return;
    }
    if (services_.popover.isShown()) {
        services_.popover.close();
        return;
    }
    const Preferences preferences = store_.load();
    if (!preferences.hasOnboarded) {
        showOnboardingWizard(OnboardingStep::welcome());
        return;
    }
    if (preferences.showCameraPreview) {
        services_.camera.start(preferences.selectedCameraID);
    } else {
        services_.camera.stop();
        services_.camera.setStatus(CameraStatus::unavailable);
    }
    if (preferences.showMicrophoneCheck) {
        services_.microphone.start();
    } else {
        services_.microphone.stop();
    }
    coordinator().refresh();
    ReadinessPanelModel& panel = takePreparedPanel();
    services_.camera.present(panel);
    services_.microphone.present(panel);
    panel.setLang(text(currentLang()));
    services_.popover.show(QSize(popoverWidth, popoverHeight()), popoverAnchor());
    services_.popover.makeKey();
}

std::unique_ptr<ReadinessPanelModel> AppDelegate::makeReadinessView() {
    auto panel = std::make_unique<ReadinessPanelModel>(
        coordinator(), store_, services_.workspace, services_.settingsLinks, services_.mainQueue);
    panel->catalogQueue = services_.catalogQueue;
    panel->setLang(text(currentLang()));
    const QPointer self(this);
    const QPointer privacy(&privacy_);
    panel->onFixEverything = [privacy] {
        if (privacy) {
            privacy->fixEverything();
        }
    };
    panel->onHidePrivateApps = [privacy] {
        if (privacy) {
            privacy->hidePrivateApps();
        }
    };
    panel->onRestore = [privacy] {
        if (privacy) {
            privacy->restore();
        }
    };
    panel->onToggleDesktop = guarded(&AppDelegate::toggleDesktop);
    panel->onSelectCamera = [self](const std::string& cameraID) {
        if (self) {
            self->selectCamera(cameraID);
        }
    };
    panel->onTakePhoto = [self] {
        if (self) {
            self->services_.camera.capture();
        }
    };
    panel->onCopyPhoto = guarded(&AppDelegate::copyPhoto);
    panel->onSavePhoto = guarded(&AppDelegate::saveCapturedPhoto);
    panel->onOpenSettings = guarded(&AppDelegate::openSettings);
    panel->onQuit = services_.terminate;
    return panel;
}

void AppDelegate::schedulePanelPreparation() {
    services_.mainQueue.after(panelPreparationDelay, this,
                              guarded(&AppDelegate::preparePanelAhead));
}

// Until onboarding is done a click shows the wizard, so no panel is built for it.
void AppDelegate::preparePanelAhead() {
    if (preparedPanel_ || services_.popover.isShown() || !store_.load().hasOnboarded) {
        return;
    }
    loadNewPanel();
}

void AppDelegate::loadNewPanel() {
    std::unique_ptr<ReadinessPanelModel> panel = makeReadinessView();
    preparedPanel_ = panel.get();
    services_.popover.setContent(std::move(panel));
}

// The panel built ahead of time, or a new one now when the click came first.
ReadinessPanelModel& AppDelegate::takePreparedPanel() {
    if (!preparedPanel_) {
        loadNewPanel();
    }
    ReadinessPanelModel* panel = preparedPanel_;
    preparedPanel_.clear();
    return *panel;
}

int AppDelegate::popoverHeight() const {
    const std::optional<ScreenArea> screen = services_.screens.mainScreen();
    if (!screen) {
        return popoverMaximumHeight;
    }
    return std::min(screen->visibleArea.height() - popoverScreenMargin, popoverMaximumHeight);
}

void AppDelegate::closePopoverIfShown() {
    if (services_.popover.isShown()) {
        services_.popover.close();
    }
}

void AppDelegate::popoverDidClose() {
    services_.camera.stop();
    services_.microphone.stop();
    services_.camera.clearCapturedPhoto();
    schedulePanelPreparation();
}

// A click outside the popover closes it a moment later, if it is still shown then; a click on
// a panel never does.
void AppDelegate::handleOutsideClick() {
    if (!services_.popover.isShown()) {
        return;
    }
    // Where the pointer is unknown, the press was reported from another window, not a panel.
    const std::optional<QPoint> pointer = services_.screens.pointerLocation();
    if (pointer && isOnPanel(*pointer)) {
        return;
    }
    services_.mainQueue.after(outsideClickDelay, this, [this] { closePopoverIfShown(); });
}

// Panels, the tray's among them, may sit at any edge of a screen: everything outside the
// screen's visible area belongs to one. A point on no screen is judged by the main screen.
bool AppDelegate::isOnPanel(QPoint location) const {
    const std::vector<ScreenArea> screens = services_.screens.screens();
    const auto containing = std::find_if(screens.begin(), screens.end(), [&](const ScreenArea& s) {
        return s.frame.contains(location);
    });
    const std::optional<ScreenArea> screen =
        containing != screens.end() ? std::optional(*containing) : services_.screens.mainScreen();
    return screen && !screen->visibleArea.contains(location);
}

// At the pointer, which has just clicked the tray icon; where the pointer is unknown, at the
// corner of the main screen's visible area nearest the panel.
QPoint AppDelegate::popoverAnchor() const {
    if (const std::optional<QPoint> pointer = services_.screens.pointerLocation()) {
        return *pointer;
    }
    const std::optional<ScreenArea> screen = services_.screens.mainScreen();
    if (!screen) {
        return {};
    }
    return PopoverPlacement::cornerNearestPanel(screen->frame, screen->visibleArea,
                                                Localizer::isRightToLeft(currentLang()));
}

bool AppDelegate::handleKeyDown(int key) {
    if (key != Qt::Key_Escape || !services_.popover.isShown()) {
        return false;
    }
    services_.popover.close();
    return true;
}

// ---- The onboarding wizard

void AppDelegate::showOnboardingWizard(OnboardingStep startAt) {
    closePopoverIfShown();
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
        text(currentLang()), startAt);
    viewModel->onFinish = guarded(&AppDelegate::finishOnboarding);
    onboardingWC_ = std::make_unique<OnboardingWindowController>(std::move(viewModel),
                                                                 services_.makeWizardWindow);
    onboardingWC_->show();
}

void AppDelegate::finishOnboarding() {
    Preferences preferences = store_.load();
    preferences.hasOnboarded = true;
    store_.save(preferences);
    if (notifier_ && notifier_->enabled()) {
        notifier_->requestAuthorization([] {});
    }
    if (onboardingWC_ && onboardingWC_->window() != nullptr) {
        onboardingWC_->window()->close();
    }
    // The wizard's views may still be running the summary's button.
    services_.mainQueue.after(0, this, [self = QPointer(this)] {
        if (self) {
            self->onboardingWC_.reset();
        }
    });
    coordinator().refresh();
    services_.mainQueue.after(popoverAfterOnboardingDelay, this,
                              guarded(&AppDelegate::togglePopover));
}

// ---- Language

std::string AppDelegate::currentLang() const {
    return Localizer::resolve(store_.load().language, SystemLanguage::code());
}

}  // namespace velvane
