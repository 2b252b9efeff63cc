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
#include "Velvane/privacy/FixEverything.h"
#include "Velvane/shell/PopoverPlacement.h"
#include "core/LoginSessionKinship.h"
#include "core/PrivacyModeRecordScope.h"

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
      hiding_(services_.workspace),
      journal_(services_.desktop.state),
      workspaceObserver_(services_.workspace),
      store_(services_.defaults),
      notifier_(services_.notificationCenter != nullptr
                    ? std::make_unique<Notifier>(*services_.notificationCenter,
                                                 services_.notificationsEnabled)
                    : nullptr),
      hotkeys_(services_.shortcuts != nullptr
                   ? std::make_unique<HotkeyManager>(*services_.shortcuts)
                   : nullptr),
      shareWatcher_(services_.screenWatcherQuery),
      shareMonitor_(services_.workspace, services_.mainQueue, shareWatcher_),
      screenWatcher_(services_.screenWatcherQuery),
      escMonitor_([this](int key) { return handleKeyDown(key); }) {
    store_.onDamagedDocumentSetAside = [this](const std::string& location) {
        logLine("Velvane: preferencias dañadas, copia guardada en " + location);
    };
    journal_.onDamagedRecordSetAside = [this](const std::string& location) {
        logLine("Velvane: estado del modo privado dañado, copia guardada en " + location);
    };
}

AppDelegate::~AppDelegate() = default;

HideEngine& AppDelegate::engine() {
    if (!engine_) {
        engine_ = std::make_unique<HideEngine>(hiding_);
        engine_->onChange = [this] { privacyModeChanged(); };
    }
    return *engine_;
}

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
    targetBundleIDs();
    if (notifier_) {
        notifier_->languageProvider = [self = QPointer(this)] {
            return self ? self->currentLang() : std::string("en");
        };
    }
    resumePrivacyMode();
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
    observeReappearingApps();
    startShortcut();
    setupAutoDetection();
    schedulePanelPreparation();
}

void AppDelegate::startShortcut() {
    if (!hotkeys_) {
        return;
    }
    hotkeys_->onToggle = guarded(&AppDelegate::toggleModeFromHotkey);
    hotkeys_->start();
}

// ---- Automatic detection and the notices' answers

void AppDelegate::setupAutoDetection() {
    if (notifier_ && notifier_->enabled()) {
        notifier_->registerCategories();
    } else {
        logLine("Velvane: notificaciones desactivadas (sin bundle)");
    }
    if (notifier_) {
        notifier_->onUndo = guarded(&AppDelegate::undo);
        notifier_->onReveal = [self = QPointer(this)](const std::string& bundleID) {
            if (self) {
                self->reveal(bundleID);
            }
        };
    }
    const Preferences preferences = store_.load();
    if (!preferences.autoDetectEnabled) {
        return;
    }
    shareMonitor_.triggerBundleIDs = {preferences.triggerBundleIDs.begin(),
                                      preferences.triggerBundleIDs.end()};
    shareMonitor_.onConfidenceChanged = [self = QPointer(this)](DetectionConfidence confidence) {
        if (self) {
            self->handleDetection(confidence);
        }
    };
    shareMonitor_.start();
}

// Automatic activation hides applications only; it never touches the desktop icons.
void AppDelegate::handleDetection(DetectionConfidence confidence) {
    if (confidence == DetectionConfidence::high) {
        if (engine().isActive()) {
            return;
        }
        if (store_.load().autoDetectMode == AutoDetectMode::promptOnly) {
            if (notifier_) {
                notifier_->notifyPrompt();
            }
            return;
        }
        engine().activate(targetBundleIDs());
        autoActivated_ = true;
        updateIcon();
        refreshReadiness();
        if (notifier_ && services_.workspace.reachable()) {
            notifier_->notifyActivated();
        } else if (notifier_) {
            notifier_->notifyActivatedUnreached();
        }
        return;
    }
    if (autoActivated_ && engine().isActive()) {
        engine().deactivate();
        autoActivated_ = false;
        updateIcon();
        refreshReadiness();
    }
}

void AppDelegate::undo() {
    if (!engine().isActive()) {
        return;
    }
    engine().deactivate();
    autoActivated_ = false;
    updateIcon();
    refreshReadiness();
}

void AppDelegate::reveal(const std::string& bundleID) {
    engine().reveal(bundleID);
    updateIcon();
    refreshReadiness();
}

void AppDelegate::toggleModeFromHotkey() {
    if (engine().isActive()) {
        engine().deactivate();
    } else {
        engine().activate(targetBundleIDs());
    }
    autoActivated_ = false;
    updateIcon();
    refreshReadiness();
}

void AppDelegate::installReadinessProviders() {
    const QPointer self(this);
    coordinator().isPrivacyModeActive = [self] { return self && self->engine().isActive(); };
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

void AppDelegate::observeReappearingApps() {
    // Windows that come into sight may be the ones a restore could not reach.
    workspaceObserver_.onAppAppeared = [self = QPointer(this)](const std::string& bundleID) {
        if (self) {
            self->finishPendingRestores();
            self->reapplyLater(bundleID);
        }
    };
    workspaceObserver_.start();
}

void AppDelegate::logLine(const std::string& line) const {
    if (services_.log != nullptr) {
        services_.log->write(line);
    }
}

// ---- Privacy mode across runs

// A record of this display whose windows still exist was left by an earlier run of this
// session, after a crash or a quit: privacy mode goes on where it left off, over the
// applications that are private now only, and hides what is on screen of them (a run that ended
// while it was hiding, or windows that came back with a restarted compositor). Any other record,
// from another display or an earlier session, is dropped, so that privacy mode never starts on
// by surprise; the user is told when one of this session is, since privacy mode then ends
// without their word. An off record stays as it is, so an ordinary start writes nothing.
void AppDelegate::resumePrivacyMode() {
    const std::optional<PrivacyModeRecord> record = journal_.load();
    if (record && !record->engine.isActive) {
        resumePendingRestores(*record);
        return;
    }
    const LoginSessionKinship session =
        record ? kinshipOf(record->session, services_.loginSession) : LoginSessionKinship::unknown;
    if (record && record->display == services_.workspace.displayName() &&
        session != LoginSessionKinship::other) {
        const std::vector<std::string> targets = targetBundleIDs();
        const std::set<std::string> privateNow(targets.begin(), targets.end());
        logApplicationsLeftOut(PrivacyModeRecordScope::applicationsOutside(*record, privateNow));
        const PrivacyModeRecord limited = PrivacyModeRecordScope::limitedTo(*record, privateNow);
        if (takeOverHiddenWindows(*record, limited.hidden)) {
            engine().resume(limited.engine);
            engine().reapplyAll();
            return;
        }
        if (session == LoginSessionKinship::same) {
            announcePrivacyModeLost();
        }
    }
    // A dropped or damaged record is replaced by an off one.
    if (record || journal_.holdsRecord()) {
        privacyModeChanged();
    }
}

// A compositor restarted on the same display gives its windows new handles.
bool AppDelegate::recordedHandlesStillHold(const PrivacyModeRecord& record) {
    const std::string now = services_.workspace.windowSystemInstance();
    return record.windowSystem.empty() || now.empty() || record.windowSystem == now;
}

bool AppDelegate::takeOverHiddenWindows(const PrivacyModeRecord& record,
                                        const HiddenWindowsRecord& hidden) {
    if (recordedHandlesStillHold(record)) {
        return hiding_.resume(hidden);
    }
    logLine(
        "Velvane: el compositor se reinició desde el registro del modo privado; sus "
        "ventanas se buscan por aplicación y proceso");
    return hiding_.takeOver(hidden);
}

void AppDelegate::announcePrivacyModeLost() {
    logLine(
        "Velvane: el modo privado estaba activado, pero ya no existe ninguna de las "
        "ventanas que ocultó; queda desactivado");
    if (notifier_) {
        notifier_->notifyPrivacyModeLost();
    }
}

// A restore the earlier run could not finish, because the compositor's windows were out of its
// reach, is finished now or as soon as they are back.
void AppDelegate::resumePendingRestores(const PrivacyModeRecord& record) {
    if (record.hidden.windows.empty() || record.display != services_.workspace.displayName()) {
        return;
    }
    const std::vector<std::string> targets = targetBundleIDs();
    const HiddenWindowsRecord pending =
        PrivacyModeRecordScope::limitedTo(record, {targets.begin(), targets.end()}).hidden;
    if (recordedHandlesStillHold(record)) {
        hiding_.resumePendingRestores(pending);
    } else {
        hiding_.takeOverPendingRestores(pending);
    }
    finishPendingRestores();
}

void AppDelegate::finishPendingRestores() {
    if (!engine().isActive() && hiding_.finishPendingRestores()) {
        privacyModeChanged();
    }
}

void AppDelegate::logApplicationsLeftOut(const std::set<std::string>& bundleIDs) const {
    if (bundleIDs.empty()) {
        return;
    }
    std::string names;
    for (const std::string& bundleID : bundleIDs) {
        names += (names.empty() ? "" : ", ") + bundleID;
    }
    logLine(
        "Velvane: el registro del modo privado nombraba aplicaciones que no son privadas, "
        "que se dejan fuera: " +
        names);
}

void AppDelegate::privacyModeChanged() {
    const bool active = engine_ && engine_->isActive();
    if (!active) {
        hiding_.forgetFocus();
    }
    journal_.save({services_.workspace.displayName(),
                   engine_ ? engine_->record() : HideEngineRecord{},
                   active ? hiding_.record() : hiding_.pendingRestores(), services_.loginSession,
                   services_.workspace.windowSystemInstance()});
}

// ---- Privacy mode and the panel's actions

// The workspace is told of them each time, so that its windows are named with the private
// applications as they are now.
std::vector<std::string> AppDelegate::targetBundleIDs() {
    std::vector<std::string> ids;
    for (const TargetApp& app : store_.load().targetApps) {
        ids.push_back(app.bundleID);
    }
    services_.workspace.preferApplications(ids);
    return ids;
}

void AppDelegate::fixEverything() {
    targetBundleIDs();
    const bool notificationsMayAppear = FixEverything::run(engine(), store_, services_.desktop);
    updateIcon();
    refreshReadiness();
    if (notificationsMayAppear && notifier_) {
        notifier_->notifyPrompt();
    }
}

void AppDelegate::hidePrivateApps() {
    if (!engine().isActive()) {
        engine().activate(targetBundleIDs());
    }
    updateIcon();
    refreshReadiness();
}

void AppDelegate::restore() {
    if (DesktopController::iconsHidden(services_.desktop)) {
        DesktopController::setIconsHidden(false, services_.desktop);
    }
    if (engine().isActive()) {
        engine().deactivate();
    }
    autoActivated_ = false;
    updateIcon();
    refreshReadiness();
}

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
    targetBundleIDs();
    coordinator().refresh();
    services_.mainQueue.after(secondRefreshDelay, this, [this] { coordinator().refresh(); });
}

// ---- Reappearing private applications

void AppDelegate::reapplyLater(const std::string& bundleID) {
    services_.mainQueue.after(rehideDelay, this, [this, bundleID] {
        if (engine().reapply(bundleID)) {
            noticeRehidden(bundleID);
        }
    });
}

void AppDelegate::noticeRehidden(const std::string& bundleID) {
    // A notice is never shown while the screen may be seen by others.
    if (screenWatcher_.isPresent()) {
        return;
    }
    const double now = services_.clock.monotonicSeconds();
    const auto last = lastRehideNotice_.find(bundleID);
    if (last != lastRehideNotice_.end() && now - last->second < rehideNoticeInterval) {
        return;
    }
    lastRehideNotice_[bundleID] = now;
    const std::string name = displayName(bundleID);
    if (notifier_) {
        notifier_->notifyRehidden(name, bundleID);
    }
}

std::string AppDelegate::displayName(const std::string& bundleID) {
    const std::vector<AppInstance> running = services_.workspace.runningApplications(bundleID);
    if (!running.empty() && running.front().localizedName &&
        !running.front().localizedName->empty()) {
        return *running.front().localizedName;
    }
    const std::vector<TargetApp> targets = store_.load().targetApps;
    const auto target = std::find_if(targets.begin(), targets.end(), [&](const TargetApp& app) {
        return app.bundleID == bundleID;
    });
    return target != targets.end() ? target->displayName : bundleID;
}

// ---- The status item and its menu

void AppDelegate::updateIcon() {
    const bool active = engine().isActive();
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
    panel->onFixEverything = guarded(&AppDelegate::fixEverything);
    panel->onHidePrivateApps = guarded(&AppDelegate::hidePrivateApps);
    panel->onRestore = guarded(&AppDelegate::restore);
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
