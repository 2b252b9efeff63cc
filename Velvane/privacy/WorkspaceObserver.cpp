#include "Velvane/privacy/WorkspaceObserver.h"

namespace velvane {

WorkspaceObserver::WorkspaceObserver(Workspace& workspace) : workspace_(workspace) {}

WorkspaceObserver::~WorkspaceObserver() {
    for (Workspace::Token token : tokens_) {
        workspace_.stopObserving(token);
    }
}

void WorkspaceObserver::start() {
    // The workspace stops calling a handler once its token is removed, which the destructor
    // does, so the handlers never outlive the observer.
    tokens_.push_back(
        workspace_.observeActivations([this](const AppInstance& instance) { report(instance); }));
    tokens_.push_back(
        workspace_.observeLaunches([this](const AppInstance& instance) { report(instance); }));
}

void WorkspaceObserver::report(const AppInstance& instance) const {
    if (!instance.bundleID || !onAppAppeared) {
        return;
    }
    onAppAppeared(*instance.bundleID);
}

}  // namespace velvane
