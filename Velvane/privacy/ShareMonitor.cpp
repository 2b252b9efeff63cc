#include "Velvane/privacy/ShareMonitor.h"

#include <QPointer>

namespace velvane {

ShareMonitor::ShareMonitor(Workspace& workspace, MainQueue& mainQueue, const ScreenWatcher& watcher,
                           QObject* parent)
    : QObject(parent), workspace_(workspace), mainQueue_(mainQueue), watcher_(watcher) {}

void ShareMonitor::start() {
    mainQueue_.repeating(interval, this, [self = QPointer(this)] {
        if (self) {
            self->tick();
        }
    });
}

void ShareMonitor::tick() {
    const std::set<std::string> running = runningTriggers();
    const DetectionConfidence confidence = detector_.evaluate(watcher_.isPresent(), running);
    if (confidence == lastConfidence_) {
        return;
    }
    lastConfidence_ = confidence;
    if (onConfidenceChanged) {
        onConfidenceChanged(confidence);
    }
}

std::set<std::string> ShareMonitor::runningTriggers() {
    std::set<std::string> running;
    for (const AppInstance& instance : workspace_.runningApplications()) {
        if (instance.bundleID && triggerBundleIDs.contains(*instance.bundleID)) {
            running.insert(*instance.bundleID);
        }
    }
    return running;
}

}  // namespace velvane
