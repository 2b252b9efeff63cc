#pragma once

#include <QObject>
#include <functional>

#include "Velvane/desktop/DesktopContext.h"
#include "Velvane/privacy/CatalogEntry.h"
#include "Velvane/readiness/ReadinessVerdict.h"
#include "core/PreferencesStore.h"
#include "core/ReadinessChecklistEngine.h"
#include "core/ReadinessState.h"
#include "platform/Workspace.h"

namespace velvane {

// Holds the readiness state the panel shows and recomputes it from the system on request.
class ReadinessCoordinator : public QObject {
    Q_OBJECT

  public:
    ReadinessCoordinator(PreferencesStore& store, Workspace& workspace, DesktopContext desktop,
                         QObject* parent = nullptr);

    const ReadinessState& state() const { return state_; }

    // Installed once by the application; until then they answer "off" and "not evaluated".
    std::function<bool()> isPrivacyModeActive = [] { return false; };
    std::function<ReadinessVerdict()> cameraReadinessProvider = [] { return ReadinessVerdict{}; };
    std::function<ReadinessVerdict()> micReadinessProvider = [] { return ReadinessVerdict{}; };

    // Gathers the observations afresh and publishes a new state, equal or not.
    void refresh();
    // Adds the application to the private ones, or removes the first one with its identifier,
    // then refreshes.
    void toggleTargetApp(const CatalogEntry& entry);

  signals:
    void stateChanged();

  private:
    PreferencesStore& store_;
    Workspace& workspace_;
    DesktopContext desktop_;
    ReadinessChecklistEngine engine_;
    ReadinessState state_;
};

}  // namespace velvane
