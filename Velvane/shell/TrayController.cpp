#include "Velvane/shell/TrayController.h"

#include <QFileInfo>
#include <algorithm>

#include "Velvane/panel/LocalizedText.h"
#include "Velvane/shell/PopoverPlacement.h"

namespace velvane {

TrayController::TrayController(TrayServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      escMonitor_([this](int key) { return handleKeyDown(key); }) {}

TrayController::~TrayController() = default;

// ---- The icon and its menu

void TrayController::createIcon(bool privacyModeActive) {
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
    updateIcon(privacyModeActive);
}

void TrayController::updateIcon(bool privacyModeActive) {
    const QString name = privacyModeActive ? QStringLiteral("close") : QStringLiteral("open");
    if (const std::optional<QIcon> image = statusImage(name)) {
        services_.statusItem.setImage({name, *image});
        return;
    }
    // Icon themes name these symbols after the freedesktop actions.
    const QString symbol = privacyModeActive ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    const QString themeName = privacyModeActive ? QStringLiteral("view-conceal-symbolic")
                                                : QStringLiteral("view-reveal-symbolic");
    services_.statusItem.setImage({symbol, QIcon::fromTheme(symbol, QIcon::fromTheme(themeName))});
}

std::optional<QIcon> TrayController::statusImage(const QString& name) const {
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

void TrayController::statusItemClicked(std::optional<StatusItemEvent> event) {
    const bool wantsMenu =
        event && (event->kind == StatusItemEvent::Kind::rightMouseUp || event->controlHeld);
    if (wantsMenu) {
        showStatusMenu();
    } else {
        togglePopover();
    }
}

void TrayController::showStatusMenu() {
    closePopoverIfShown();
    const std::string lang = services_.language();
    const QString version = services_.version.isEmpty() ? QStringLiteral("?") : services_.version;
    const QPointer self(this);
    services_.statusItem.popUpMenu({
        {QStringLiteral("Velvane ") + version, {}},
        StatusMenuEntry::separator(),
        {LocalizedText::fromUtf8(loc_.string(LocKey::open, lang)),
         [self] {
             if (self) {
                 self->togglePopover();
             }
         }},
        {LocalizedText::fromUtf8(loc_.string(LocKey::settings, lang)),
         [self] {
             if (self) {
                 emit self->settingsRequested();
             }
         }},
        StatusMenuEntry::separator(),
        {LocalizedText::fromUtf8(loc_.string(LocKey::quit, lang)),
         [self] {
             if (self) {
                 emit self->quitRequested();
             }
         }},
    });
}

void TrayController::activateFromOutside() {
    if (services_.popover.isShown()) {
        services_.popover.makeKey();
    } else {
        togglePopover();
    }
}

// ---- The popover

void TrayController::togglePopover() {
    if (!services_.statusItem.hasButton()) {
        return;
    }
    if (services_.popover.isShown()) {
        services_.popover.close();
        return;
    }
    const Preferences preferences = services_.store.load();
    if (!preferences.hasOnboarded) {
        emit onboardingRequested();
        return;
    }
    startDevices(preferences);
    services_.coordinator.refresh();
    ReadinessPanelModel& panel = takePreparedPanel();
    services_.camera.present(panel);
    services_.microphone.present(panel);
    panel.setLang(LocalizedText::fromUtf8(services_.language()));
    services_.popover.show(QSize(popoverWidth, popoverHeight()), popoverAnchor());
    services_.popover.makeKey();
}

void TrayController::startDevices(const Preferences& preferences) {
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
}

void TrayController::schedulePanelPreparation() {
    services_.mainQueue.after(panelPreparationDelay, this, [this] { preparePanelAhead(); });
}

// Until onboarding is done a click shows the wizard, so no panel is built for it.
void TrayController::preparePanelAhead() {
    if (preparedPanel_ || services_.popover.isShown() || !services_.store.load().hasOnboarded) {
        return;
    }
    loadNewPanel();
}

void TrayController::loadNewPanel() {
    std::unique_ptr<ReadinessPanelModel> panel = services_.makePanel();
    preparedPanel_ = panel.get();
    services_.popover.setContent(std::move(panel));
}

// The panel built ahead of time, or a new one now when the click came first.
ReadinessPanelModel& TrayController::takePreparedPanel() {
    if (!preparedPanel_) {
        loadNewPanel();
    }
    ReadinessPanelModel* panel = preparedPanel_;
    preparedPanel_.clear();
    return *panel;
}

int TrayController::popoverHeight() const {
    const std::optional<ScreenArea> screen = services_.screens.mainScreen();
    if (!screen) {
        return popoverMaximumHeight;
    }
    return std::min(screen->visibleArea.height() - popoverScreenMargin, popoverMaximumHeight);
}

void TrayController::closePopoverIfShown() {
    if (services_.popover.isShown()) {
        services_.popover.close();
    }
}

void TrayController::popoverDidClose() {
    services_.camera.stop();
    services_.microphone.stop();
    services_.camera.clearCapturedPhoto();
    schedulePanelPreparation();
}

// ---- Closing on outside clicks and Escape

void TrayController::installMonitors() {
    services_.pointerObserver.start([self = QPointer(this)](GlobalPointerObserver::Button) {
        if (self) {
            self->handleOutsideClick();
        }
    });
    escMonitor_.install();
}

// A click outside the popover closes it a moment later, if it is still shown then; a click on
// a panel never does.
void TrayController::handleOutsideClick() {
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
bool TrayController::isOnPanel(QPoint location) const {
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
QPoint TrayController::popoverAnchor() const {
    if (const std::optional<QPoint> pointer = services_.screens.pointerLocation()) {
        return *pointer;
    }
    const std::optional<ScreenArea> screen = services_.screens.mainScreen();
    if (!screen) {
        return {};
    }
    return PopoverPlacement::cornerNearestPanel(screen->frame, screen->visibleArea,
                                                Localizer::isRightToLeft(services_.language()));
}

bool TrayController::handleKeyDown(int key) {
    if (key != Qt::Key_Escape || !services_.popover.isShown()) {
        return false;
    }
    services_.popover.close();
    return true;
}

}  // namespace velvane
