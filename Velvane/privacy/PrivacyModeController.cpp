#include "Velvane/privacy/PrivacyModeController.h"

#include <algorithm>

#include "Velvane/desktop/DesktopController.h"
#include "Velvane/privacy/FixEverything.h"
#include "core/LoginSessionKinship.h"
#include "core/PrivacyModeRecordScope.h"

namespace velvane {

PrivacyModeController::PrivacyModeController(PrivacyModeServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      hiding_(services_.workspace),
      journal_(services_.desktop.state),
      engine_(hiding_),
      workspaceObserver_(services_.workspace),
      shareWatcher_(services_.screenWatcherQuery),
      shareMonitor_(services_.workspace, services_.mainQueue, shareWatcher_),
      screenWatcher_(services_.screenWatcherQuery) {
    engine_.onChange = [this] { saveRecord(); };
    journal_.onDamagedRecordSetAside = [this](const std::string& location) {
        logLine("Velvane: estado del modo privado dañado, copia guardada en " + location);
    };
}

PrivacyModeController::~PrivacyModeController() = default;

void PrivacyModeController::logLine(const std::string& line) const {
    if (services_.log != nullptr) {
        services_.log->write(line);
    }
}

// ---- Across runs

// A record of this display whose windows still exist was left by an earlier run of this
// session, after a crash or a quit: privacy mode goes on where it left off, over the
// applications that are private now only, and hides what is on screen of them (a run that ended
// while it was hiding, or windows that came back with a restarted compositor). Any other record,
// from another display or an earlier session, is dropped, so that privacy mode never starts on
// by surprise; the user is told when one of this session is, since privacy mode then ends
// without their word. An off record stays as it is, so an ordinary start writes nothing.
void PrivacyModeController::resumePrivacyMode() {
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
            engine_.resume(limited.engine);
            engine_.reapplyAll();
            return;
        }
        if (session == LoginSessionKinship::same) {
            announcePrivacyModeLost();
        }
    }
    // A dropped or damaged record is replaced by an off one.
    if (record || journal_.holdsRecord()) {
        saveRecord();
    }
}

// A compositor restarted on the same display gives its windows new handles.
bool PrivacyModeController::recordedHandlesStillHold(const PrivacyModeRecord& record) {
    const std::string now = services_.workspace.windowSystemInstance();
    return record.windowSystem.empty() || now.empty() || record.windowSystem == now;
}

bool PrivacyModeController::takeOverHiddenWindows(const PrivacyModeRecord& record,
                                                  const HiddenWindowsRecord& hidden) {
    if (recordedHandlesStillHold(record)) {
        return hiding_.resume(hidden);
    }
    logLine(
        "Velvane: el compositor se reinició desde el registro del modo privado; sus "
        "ventanas se buscan por aplicación y proceso");
    return hiding_.takeOver(hidden);
}

void PrivacyModeController::announcePrivacyModeLost() {
    logLine(
        "Velvane: el modo privado estaba activado, pero ya no existe ninguna de las "
        "ventanas que ocultó; queda desactivado");
    if (services_.notices != nullptr) {
        services_.notices->notifyPrivacyModeLost();
    }
}

// A restore the earlier run could not finish, because the compositor's windows were out of its
// reach, is finished now or as soon as they are back.
void PrivacyModeController::resumePendingRestores(const PrivacyModeRecord& record) {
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

void PrivacyModeController::finishPendingRestores() {
    if (!engine_.isActive() && hiding_.finishPendingRestores()) {
        saveRecord();
    }
}

void PrivacyModeController::logApplicationsLeftOut(const std::set<std::string>& bundleIDs) const {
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

void PrivacyModeController::saveRecord() {
    const bool active = engine_.isActive();
    if (!active) {
        hiding_.forgetFocus();
    }
    journal_.save({services_.workspace.displayName(), engine_.record(),
                   active ? hiding_.record() : hiding_.pendingRestores(), services_.loginSession,
                   services_.workspace.windowSystemInstance()});
}

// ---- The actions

// The workspace is told of them each time, so that its windows are named with the private
// applications as they are now.
std::vector<std::string> PrivacyModeController::targetBundleIDs() {
    std::vector<std::string> ids;
    for (const TargetApp& app : services_.store.load().targetApps) {
        ids.push_back(app.bundleID);
    }
    services_.workspace.preferApplications(ids);
    return ids;
}

void PrivacyModeController::fixEverything() {
    targetBundleIDs();
    const bool notificationsMayAppear =
        FixEverything::run(engine_, services_.store, services_.desktop);
    emit privacyModeChanged();
    if (notificationsMayAppear && services_.notices != nullptr) {
        services_.notices->notifyPrompt();
    }
}

void PrivacyModeController::hidePrivateApps() {
    if (!engine_.isActive()) {
        engine_.activate(targetBundleIDs());
    }
    emit privacyModeChanged();
}

void PrivacyModeController::restore() {
    if (DesktopController::iconsHidden(services_.desktop)) {
        DesktopController::setIconsHidden(false, services_.desktop);
    }
    if (engine_.isActive()) {
        engine_.deactivate();
    }
    autoActivated_ = false;
    emit privacyModeChanged();
}

void PrivacyModeController::toggleModeFromHotkey() {
    if (engine_.isActive()) {
        engine_.deactivate();
    } else {
        engine_.activate(targetBundleIDs());
    }
    autoActivated_ = false;
    emit privacyModeChanged();
}

// ---- Screen-share detection and the notices' answers

void PrivacyModeController::startShareDetection() {
    const Preferences preferences = services_.store.load();
    if (!preferences.autoDetectEnabled) {
        return;
    }
    shareMonitor_.triggerBundleIDs = {preferences.triggerBundleIDs.begin(),
                                      preferences.triggerBundleIDs.end()};
    shareMonitor_.onConfidenceChanged = [this](DetectionConfidence confidence) {
        handleDetection(confidence);
    };
    shareMonitor_.start();
}

// Automatic activation hides applications only; it never touches the desktop icons.
void PrivacyModeController::handleDetection(DetectionConfidence confidence) {
    if (confidence == DetectionConfidence::high) {
        if (engine_.isActive()) {
            return;
        }
        if (services_.store.load().autoDetectMode == AutoDetectMode::promptOnly) {
            if (services_.notices != nullptr) {
                services_.notices->notifyPrompt();
            }
            return;
        }
        engine_.activate(targetBundleIDs());
        autoActivated_ = true;
        emit privacyModeChanged();
        if (services_.notices != nullptr && services_.workspace.reachable()) {
            services_.notices->notifyActivated();
        } else if (services_.notices != nullptr) {
            services_.notices->notifyActivatedUnreached();
        }
        return;
    }
    if (autoActivated_ && engine_.isActive()) {
        engine_.deactivate();
        autoActivated_ = false;
        emit privacyModeChanged();
    }
}

void PrivacyModeController::undo() {
    if (!engine_.isActive()) {
        return;
    }
    engine_.deactivate();
    autoActivated_ = false;
    emit privacyModeChanged();
}

void PrivacyModeController::reveal(const std::string& bundleID) {
    engine_.reveal(bundleID);
    emit privacyModeChanged();
}

// ---- Reappearing private applications

void PrivacyModeController::observeReappearingApps() {
    // Windows that come into sight may be the ones a restore could not reach.
    workspaceObserver_.onAppAppeared = [this](const std::string& bundleID) {
        finishPendingRestores();
        reapplyLater(bundleID);
    };
    workspaceObserver_.start();
}

void PrivacyModeController::reapplyLater(const std::string& bundleID) {
    services_.mainQueue.after(rehideDelay, this, [this, bundleID] {
        if (engine_.reapply(bundleID)) {
            noticeRehidden(bundleID);
        }
    });
}

void PrivacyModeController::noticeRehidden(const std::string& bundleID) {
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
    if (services_.notices != nullptr) {
        services_.notices->notifyRehidden(displayName(bundleID), bundleID);
    }
}

std::string PrivacyModeController::displayName(const std::string& bundleID) {
    const std::vector<AppInstance> running = services_.workspace.runningApplications(bundleID);
    if (!running.empty() && running.front().localizedName &&
        !running.front().localizedName->empty()) {
        return *running.front().localizedName;
    }
    const std::vector<TargetApp> targets = services_.store.load().targetApps;
    const auto target = std::find_if(targets.begin(), targets.end(), [&](const TargetApp& app) {
        return app.bundleID == bundleID;
    });
    return target != targets.end() ? target->displayName : bundleID;
}

}  // namespace velvane
