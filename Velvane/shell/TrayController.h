#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

#include "Velvane/shell/KeyDownMonitor.h"
#include "Velvane/shell/StatusItemEvent.h"
#include "Velvane/shell/TrayServices.h"
#include "core/Localizer.h"

namespace velvane {

// The tray icon and its menu, and the popover that the icon opens: where it opens, the panel
// built ahead for its next opening, and its closing on a click outside it or Escape.
class TrayController : public QObject {
    Q_OBJECT

  public:
    static constexpr int popoverWidth = ReadinessPanelModel::width;
    static constexpr int popoverMaximumHeight = 618;
    static constexpr int popoverScreenMargin = 8;
    static constexpr int statusImageSize = 18;
    static constexpr double outsideClickDelay = 0.12;
    // The next panel is built this long after the launch and after each closing (once the icon
    // is shown and the closing is drawn), so that a click only shows it.
    static constexpr double panelPreparationDelay = 0.1;

    explicit TrayController(TrayServices services, QObject* parent = nullptr);
    TrayController(const TrayController&) = delete;
    TrayController& operator=(const TrayController&) = delete;
    ~TrayController() override;

    // Puts the icon in the tray, showing whether privacy mode is on.
    void createIcon(bool privacyModeActive);
    // The eye, crossed out while privacy mode is on.
    void updateIcon(bool privacyModeActive);
    // Closing on a press outside the popover and on Escape.
    void installMonitors();
    void schedulePanelPreparation();

    // The status item's action.
    void statusItemClicked(std::optional<StatusItemEvent> event);
    void togglePopover();
    void closePopoverIfShown();
    void popoverDidClose();
    // Another start of the application asked this instance to show itself.
    void activateFromOutside();

  signals:
    // The user's first click, before onboarding is done: the wizard opens instead.
    void onboardingRequested();
    void settingsRequested();
    void quitRequested();

  private:
    std::optional<QIcon> statusImage(const QString& name) const;
    void showStatusMenu();
    void preparePanelAhead();
    void loadNewPanel();
    ReadinessPanelModel& takePreparedPanel();
    void startDevices(const Preferences& preferences);
    int popoverHeight() const;
    void handleOutsideClick();
    bool isOnPanel(QPoint location) const;
    QPoint popoverAnchor() const;
    bool handleKeyDown(int key);

    TrayServices services_;
    // The panel the popover holds for its next opening; the popover owns it.
    QPointer<ReadinessPanelModel> preparedPanel_;
    KeyDownMonitor escMonitor_;
    Localizer loc_;
};

}  // namespace velvane
