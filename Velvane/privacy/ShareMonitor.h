#pragma once

#include <QObject>
#include <functional>
#include <set>
#include <string>

#include "Velvane/privacy/ScreenWatcher.h"
#include "core/DetectionConfidence.h"
#include "core/ShareDetector.h"
#include "platform/MainQueue.h"
#include "platform/Workspace.h"

namespace velvane {

// Polls every three seconds for signs that the screen is shared (a screen watcher, a running
// video-call application) and tells its owner whenever the confidence changes.
class ShareMonitor : public QObject {
    Q_OBJECT

  public:
    static constexpr double interval = 3.0;

    ShareMonitor(Workspace& workspace, MainQueue& mainQueue, const ScreenWatcher& watcher,
                 QObject* parent = nullptr);

    // Set by the owner; the next tick uses what they hold then.
    std::set<std::string> triggerBundleIDs;
    std::function<void(DetectionConfidence)> onConfidenceChanged;

    // The first tick comes one interval later. Each call adds another timer.
    void start();

  private:
    void tick();
    std::set<std::string> runningTriggers();

    Workspace& workspace_;
    MainQueue& mainQueue_;
    const ScreenWatcher& watcher_;
    ShareDetector detector_;
    DetectionConfidence lastConfidence_ = DetectionConfidence::none;
};

}  // namespace velvane
