#pragma once

#include <QObject>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Velvane/privacy/PrivacyModeJournal.h"
#include "Velvane/privacy/PrivacyModeServices.h"
#include "Velvane/privacy/ScreenWatcher.h"
#include "Velvane/privacy/ShareMonitor.h"
#include "Velvane/privacy/SystemAppHiding.h"
#include "Velvane/privacy/WorkspaceObserver.h"
#include "core/DetectionConfidence.h"
#include "core/HideEngine.h"

namespace velvane {

// Privacy mode: the hide engine over the workspace, its record across runs, Fix Everything,
// Hide and Restore, the shortcut's toggle, screen-share detection with its Undo and Reveal, and
// private applications that come back while it is on.
class PrivacyModeController : public QObject {
    Q_OBJECT

  public:
    static constexpr double rehideDelay = 0.2;
    static constexpr double rehideNoticeInterval = 4.0;

    explicit PrivacyModeController(PrivacyModeServices services, QObject* parent = nullptr);
    PrivacyModeController(const PrivacyModeController&) = delete;
    PrivacyModeController& operator=(const PrivacyModeController&) = delete;
    ~PrivacyModeController() override;

    bool isActive() const { return engine_.isActive(); }

    // Takes over what an earlier run of this session left on, or finishes the restore it could
    // not; see the definition.
    void resumePrivacyMode();
    // From now on a private application that comes back while privacy mode is on is hidden
    // again, with a notice.
    void observeReappearingApps();
    // Watches for screen sharing when the preferences ask for it.
    void startShareDetection();

    // The panel's actions.
    void fixEverything();
    void hidePrivateApps();
    void restore();
    // The global shortcut, or another start asking for it: privacy mode on or off.
    void toggleModeFromHotkey();
    // The notices' answers.
    void undo();
    void reveal(const std::string& bundleID);
    void handleDetection(DetectionConfidence confidence);

    // The private applications now; the workspace is told of them each time.
    std::vector<std::string> targetBundleIDs();

  signals:
    // Privacy mode went on or off, or what it hides changed, by the user's or a share's doing.
    void privacyModeChanged();

  private:
    void saveRecord();
    void logLine(const std::string& line) const;
    void logApplicationsLeftOut(const std::set<std::string>& bundleIDs) const;
    void resumePendingRestores(const PrivacyModeRecord& record);
    bool recordedHandlesStillHold(const PrivacyModeRecord& record);
    bool takeOverHiddenWindows(const PrivacyModeRecord& record, const HiddenWindowsRecord& hidden);
    void announcePrivacyModeLost();
    void finishPendingRestores();
    void reapplyLater(const std::string& bundleID);
    void noticeRehidden(const std::string& bundleID);
    std::string displayName(const std::string& bundleID);

    PrivacyModeServices services_;
    SystemAppHiding hiding_;
    PrivacyModeJournal journal_;
    HideEngine engine_;
    WorkspaceObserver workspaceObserver_;
    ScreenWatcher shareWatcher_;
    ShareMonitor shareMonitor_;
    // Asked before a re-hide notice.
    ScreenWatcher screenWatcher_;
    // Privacy mode is on because a detected screen share turned it on.
    bool autoActivated_ = false;
    std::map<std::string, double> lastRehideNotice_;
};

}  // namespace velvane
